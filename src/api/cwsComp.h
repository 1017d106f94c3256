// The engine component: the configuration, the units offered to scripts and the compile entry.
#pragma once

#include <mutex>

#include "script/compiler/cwsCompiler.h"
#include "script/runtime/cwsProgram.h"

namespace plumet {

class TCorvidWebScript {
public:
    TCorvidWebScript();
    ~TCorvidWebScript();
    TCorvidWebScript(const TCorvidWebScript&) = delete;
    TCorvidWebScript& operator=(const TCorvidWebScript&) = delete;

    // Never raises for problems in the script: each is a message of the program.
    cws::Ref<cws::TcwsMainProgram> CompileText(const cws::UnicodeString& text, const cws::UnicodeString& mainFileName = {});

    cws::TcwsConfiguration Config;
    static constexpr const char16_t* Version = u"2.3";

private:
    cws::TcwsCompiler compiler_;
    std::mutex compileLock_;
};

} // namespace plumet

/*
 * Sets up the engine with its Default unit and compiles scripts one at a time.
 */
#include "api/cwsComp.h"

#include "script/lib/cwsDefaultUnit.h"
#include "script/symbols/cwsSymbolTable.h"

namespace plumet {

TCorvidWebScript::TCorvidWebScript() {
    // The component's own unit: the output routines.
    Config.Units.push_back({cws::UnicodeString(u"Default"), cws::BuildDefaultUnitTable()});
}

TCorvidWebScript::~TCorvidWebScript() = default;

cws::Ref<cws::TcwsMainProgram> TCorvidWebScript::CompileText(const cws::UnicodeString& text,
                                                             const cws::UnicodeString& mainFileName) {
    // Callers share compiler_, so a second thread waits here. Config is used as it stands at the
    // call: units must be added before.
    std::lock_guard<std::mutex> lock(compileLock_);
    return compiler_.Compile(text, Config, mainFileName);
}

} // namespace plumet

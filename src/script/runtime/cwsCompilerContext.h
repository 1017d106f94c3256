// What the compiler hands to nodes while it builds and rewrites them.
#pragma once

#include <memory>

namespace cws {

class TcwsExecution;
class TNodeArena;
class TcwsCompileMessageList;
class TcwsMainProgram;

class TcwsCompilerContext {
public:
    TcwsCompilerContext(TcwsMainProgram& program, TNodeArena& arena, TcwsCompileMessageList& messages);
    ~TcwsCompilerContext();
    TcwsCompilerContext(const TcwsCompilerContext&) = delete;
    TcwsCompilerContext& operator=(const TcwsCompilerContext&) = delete;

    // Evaluates constant expressions while compiling.
    TcwsExecution& CompileTimeExecution();

    TcwsMainProgram& Program;
    // Replacement nodes are allocated here; replaced ones simply stay unused until the program goes.
    TNodeArena& Arena;
    TcwsCompileMessageList& Messages;

private:
    std::unique_ptr<TcwsExecution> execution_;
};

} // namespace cws

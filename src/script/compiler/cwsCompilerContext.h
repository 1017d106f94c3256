// What the compiler hands to nodes while it builds and rewrites them.
#pragma once

namespace cws {

class TNodeArena;
class TcwsCompileMessageList;
class TcwsMainProgram;

class TcwsCompilerContext {
public:
    TcwsCompilerContext(TcwsMainProgram& program, TNodeArena& arena, TcwsCompileMessageList& messages)
        : Program(program), Arena(arena), Messages(messages) {}

    TcwsMainProgram& Program;
    // Replacement nodes are allocated here; replaced ones simply stay unused until the program goes.
    TNodeArena& Arena;
    TcwsCompileMessageList& Messages;
};

} // namespace cws

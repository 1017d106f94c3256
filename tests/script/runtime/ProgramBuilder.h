// Builds small programs node by node, for tests of the run time without the compiler.
#pragma once

#include <string>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsFlowExprs.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsDataSymbols.h"

namespace cws::testing {

// PrintLn(x) with the argument evaluated as text.
class TTestPrintExpr final : public TNoResultExpr {
public:
    TTestPrintExpr(const TScriptPos& pos, TExprBase* arg) : TNoResultExpr(pos), Arg(arg) {}
    void Perform(TcwsExecution& exec) override {
        // The cast is unchecked, so this node may only run under a program execution, which is
        // what owns the output.
        TcwsResult& out = static_cast<TcwsProgramExecution&>(exec).Output();
        // The argument is evaluated before anything is appended, so an expression that raises
        // leaves neither partial text nor a line break.
        out.AppendText(Arg->ComputeText(exec).view());
        out.AppendLineBreak();
    }
    std::u16string_view ClassName() const noexcept override { return u"TTestPrintExpr"; }
    TExprBase* Arg;
};

// A statement that runs a callback: host failures, loops, whatever a test needs.
class TTestActionExpr final : public TNoResultExpr {
public:
    using Action = std::function<void(TcwsExecution&, const TTestActionExpr&)>;
    TTestActionExpr(const TScriptPos& pos, Action action, UnicodeString title = {})
        : TNoResultExpr(pos), Do(std::move(action)), Title(std::move(title)) {}
    // The node passes itself along, so a callback can read its position or title without capturing
    // the node.
    void Perform(TcwsExecution& exec) override { Do(exec, *this); }
    // Lets a test choose the title this statement reports; it is empty unless one is given.
    UnicodeString RoutineTitle() const override { return Title; }
    std::u16string_view ClassName() const noexcept override { return u"TTestActionExpr"; }
    Action Do;
    UnicodeString Title;
};

// Declaration order matters here: File comes from Sources, and Main is allocated in the arena of
// Program, so each must follow what it uses. Nodes are plain pointers into that arena and must not
// be used after it is gone.
struct ProgramBuilder {
    Ref<TBaseIntegerSymbol> Integer = makeRef<TBaseIntegerSymbol>();
    Ref<TBaseFloatSymbol> Float = makeRef<TBaseFloatSymbol>();
    Ref<TBaseStringSymbol> String = makeRef<TBaseStringSymbol>();
    Ref<TBaseBooleanSymbol> Boolean = makeRef<TBaseBooleanSymbol>();
    Ref<TBaseVariantSymbol> VariantType = makeRef<TBaseVariantSymbol>();
    TScriptSourceList Sources;
    TSourceFile* File = Sources.AddSource(kMainModuleName, u"", TSourceKind::skMain);
    Ref<TcwsMainProgram> Program = makeRef<TcwsMainProgram>();
    TBlockRawExpr* Main = New<TBlockRawExpr>(NullPos);
    // Holds the references that keep variable symbols alive, because Var returns a bare pointer
    // and expression nodes are built from it.
    std::vector<Ref<TSymbol>> Symbols;

    TScriptPos At(int line, int col) const { return TScriptPos(File, line, col); }

    template <class T, class... Args>
    T* New(Args&&... args) {
        // Forwards the arguments unchanged to the node's constructor; the caller must not delete
        // the result.
        return Program->Arena().template New<T>(std::forward<Args>(args)...);
    }

    TScriptDataSymbol* Var(const char16_t* name, TTypeSymbol* type) {
        auto symbol = makeRef<TScriptDataSymbol>(name, type);
        // Gives the variable its place among the program's locals, so variables have to be
        // declared before Run.
        AssignFrameAddress(*symbol, Program->Locals);
        Symbols.push_back(symbol);
        return symbol.get();
    }

    // Statements execute in the order of these calls.
    void Add(TExprBase* statement) { Main->AddStatement(statement); }

    Ref<IcwsProgramExecution> Run(int64_t timeoutMs = 0) {
        // The main block is attached only now, so statements added up to this point take part in
        // the run.
        Program->MainCode = Main;
        return Program->RunNewExecution(timeoutMs);
    }

    static std::string Messages(IcwsProgramExecution& e) { return e.RunMessages().InfoText().toUtf8(); }
    static std::string Output(IcwsProgramExecution& e) { return e.Output().ToText().toUtf8(); }
};

} // namespace cws::testing

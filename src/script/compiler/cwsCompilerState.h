// The compiler's working state during one compilation; shared by its source files.
#pragma once

#include <memory>
#include <vector>

#include "cwsCompiler.h"
#include "cwsCompilerContext.h"
#include "cwsFuncSymbols.h"
#include "cwsPascalTokenizer.h"
#include "cwsProgram.h"
#include "cwsSymbolTable.h"
#include "cwsSystemUnit.h"

namespace cws {

// The special functions' names, which no declaration may take.
bool isReservedName(std::u16string_view name);


// Where the root block stands in the source.
enum class TCompilerSection : uint8_t { secNone = 0, secUnitHeader = 1, secProgram = 2, secInterface = 3,
                                        secImplementation = 4, secEnded = 7 };

// The nesting a macro may use, and the length of one operator chain (its nodes nest as deeply).
constexpr int kMaxNesting = 512;
constexpr int kMaxOperatorChain = 4096;

struct TcwsCompiler::State {
    TcwsConfiguration* Config = nullptr;
    Ref<TcwsMainProgram> Program;
    std::unique_ptr<TcwsCompilerContext> Context;
    std::unique_ptr<TTokenizer> Tokenizer;
    const TBaseTypes* Types = nullptr;
    const TOperators* Operators = nullptr;

    TSymbolTable* Table = nullptr;  // receives declarations
    std::vector<TSymbolTable*> TableStack;
    std::vector<Ref<TSymbolTable>> OwnedTables;

    // Innermost loop last; exit marks: 0 never left, 1 left by break or its condition, 2 by exit.
    std::vector<TExprBase*> Loops;
    std::vector<uint8_t> LoopExits;
    std::vector<uint8_t> FinallyLevels;
    std::vector<TDataSymbol*> LoopVariables;

    // The program or routine body being compiled and its frame level (0 for the main program).
    TcwsProgram* CurrentProgram = nullptr;
    TSourceFuncSymbol* CurrentRoutine = nullptr;
    int Level = 0;
    // How deeply operands and statements are nested right now; the compiler and the run both
    // recurse along it, so it is bounded to keep a hostile macro from exhausting the C++ stack.
    int Nesting = 0;

    TCompilerSection Section = TCompilerSection::secNone;
    bool ProgramHeader = false;
    bool FirstRootStatementSeen = false;
    // A string element store read where an assignment target was expected.
    TExprBase* PendingStatement = nullptr;
    // Reading an argument where a type name may stand for a value.
    bool TypeAsValue = false;
    // The expected type of the operand whose name is being read; taken by the name reference.
    TTypeSymbol* OperandExpected = nullptr;
};

// Counts one level of nesting for as long as it lives.
class TNestingGuard {
public:
    TNestingGuard(int& nesting, TcwsCompileMessageList& messages, const TScriptPos& pos);
    ~TNestingGuard() { --nesting_; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& nesting_;
};

} // namespace cws

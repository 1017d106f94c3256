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

    TCompilerSection Section = TCompilerSection::secNone;
    bool ProgramHeader = false;
    bool FirstRootStatementSeen = false;
    // A string element store read where an assignment target was expected.
    TExprBase* PendingStatement = nullptr;
    // Reading an argument where a type name may stand for a value.
    bool TypeAsValue = false;
};

} // namespace cws

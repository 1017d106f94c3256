// The compiler's working state during one compilation; shared by its source files.
#pragma once

#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsPascalTokenizer.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsUnitSymbols.h"
#include "script/util/cwsFileSystem.h"

namespace cws {

class TStringUnifier;
class TCompositeTypeSymbol;

// The special functions' names, which no declaration may take.
bool isReservedName(std::u16string_view name);

// The tokens that make a statement an assignment.
inline const TTokenTypes kAssignOperators = {ttASSIGN, ttPLUS_ASSIGN, ttMINUS_ASSIGN, ttTIMES_ASSIGN, ttDIVIDE_ASSIGN};

// Whether the type is the base type, directly or through aliases.
inline bool isBase(const TTypeSymbol* type, const TTypeSymbol* base) { return type && base && type->ResolvedType() == base; }


// Where the root block stands in the source.
enum class TCompilerSection : uint8_t { secNone = 0, secUnitHeader = 1, secProgram = 2, secInterface = 3,
                                        secImplementation = 4, secEnded = 7 };

// The nesting a macro may use, and the length of one operator chain (its nodes nest as deeply).
constexpr int kMaxNesting = 512;
constexpr int kMaxOperatorChain = 4096;

// Where the reading of one source stands: put aside while another source is read, and kept for
// a unit whose implementation waits until the main source is compiled.
struct TSourceReading {
    std::unique_ptr<TTokenizer> Tokenizer;
    TSymbolTable* Table = nullptr;
    std::vector<TSymbolTable*> TableStack;
    TCompilerSection Section = TCompilerSection::secNone;
    bool ProgramHeader = false;
    bool FirstRootStatementSeen = false;
    TUnitMainSymbol* CurrentUnit = nullptr;
    std::vector<UnicodeString> InterfaceUses;
    TBlockExpr* InitializationSection = nullptr;
};

// What a generic's specialisations are compiled from: its recorded tokens and where it was declared.
struct TGenericSource {
    TSymbolTable* Table = nullptr;
    TUnitMainSymbol* Unit = nullptr;
    TcwsProgram* Program = nullptr;
    int Level = 0;
    // The declaration after "=", up to its final ";".
    std::vector<TTokenRecord> Declaration;
    // Method bodies written as Name<T>.Method, from the method's name on.
    struct TImplementation {
        TTokenType Kind = ttNone;
        bool IsClassMethod = false;
        std::vector<TTokenRecord> Tokens;
    };
    std::vector<TImplementation> Implementations;
    // The template is a class whose ancestor is built from the parameters.
    bool AncestorFromParameters = false;
};

// The loops, finally parts and handlers enclosing the statement being read: a body read inside
// another (a routine, a specialisation) starts outside all of them.
struct TStatementContext {
    std::vector<TExprBase*> Loops;
    std::vector<uint8_t> LoopExits;
    std::vector<uint8_t> FinallyLevels;
    std::vector<TDataSymbol*> LoopVariables;
    bool InExceptHandler = false;
};

struct TcwsCompiler::State {
    TcwsConfiguration* Config = nullptr;
    Ref<TcwsMainProgram> Program;
    std::unique_ptr<TcwsCompilerContext> Context;
    std::unique_ptr<TTokenizer> Tokenizer;
    const TBaseTypes* Types = nullptr;
    const TOperators* Operators = nullptr;

    TSymbolTable* Table = nullptr;  // receives declarations
    std::vector<TSymbolTable*> TableStack;

    // Innermost loop last; exit marks: 0 never left, 1 left by break or its condition, 2 by exit.
    std::vector<TExprBase*> Loops;
    std::vector<uint8_t> LoopExits;
    std::vector<uint8_t> FinallyLevels;
    std::vector<TDataSymbol*> LoopVariables;
    // True while the handlers of a try ... except are read: a bare raise; may stand there.
    bool InExceptHandler = false;

    // The program or routine body being compiled and its frame level (0 for the main program).
    TcwsProgram* CurrentProgram = nullptr;
    TFuncSymbol* CurrentRoutine = nullptr;
    // The class whose members are being read: its nested types name the types of later members.
    TCompositeTypeSymbol* DeclaringType = nullptr;
    // The type expected of the operand whose suffixes are being read: a method named last
    // becomes a routine value when a routine type is expected.
    TTypeSymbol* SuffixExpected = nullptr;
    // Attributes read and not yet attached to a declaration, with where the first one stands.
    std::vector<TTypedExpr*> PendingAttributes;
    TScriptPos PendingAttributesPos;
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
    // Reading a parameter's type, the one place where `array of const` may stand.
    bool ReadingParameterType = false;

    // Units: the unit whose source is being read (none for a program), the names of units whose
    // interface is being resolved (a name met again is a circle), the units used in the current
    // interface section, and implementations still to read.
    TStringUnifier* Unifier = nullptr;
    Ref<IcwsFileSystem> FileSystem;
    TUnitMainSymbol* CurrentUnit = nullptr;
    TUnitMainSymbol* MainUnit = nullptr;  // when the main text is a unit
    std::vector<UnicodeString> ResolvingUnits;
    std::vector<UnicodeString> InterfaceUses;
    std::vector<TSourceReading> PendingImplementations;
    // The initialization section just read; it runs after the statements that precede it.
    TBlockExpr* InitializationSection = nullptr;
    // The System and Internal units, then the configuration's; filled on first use.
    std::vector<TcwsHostUnit> OfferedUnits;
    // The expected type of the operand whose name is being read; taken by the name reference.
    TTypeSymbol* OperandExpected = nullptr;
    // Reading ensure clauses, where old refers to values on entry; old values are numbered per block.
    bool InPostConditions = false;
    // Reading the expression of {$IF}: Defined and Declared answer at once.
    bool DirectiveMode = false;
    int OldCount = 0;
    int TemporaryCount = 0;
    // The token that closed the last statement list.
    TTokenType LastEndToken = ttNone;

    // Leaves the statement context empty and answers what it held.
    TStatementContext TakeStatementContext() {
        TStatementContext taken{std::move(Loops), std::move(LoopExits), std::move(FinallyLevels), std::move(LoopVariables),
                                InExceptHandler};
        Loops.clear();
        LoopExits.clear();
        FinallyLevels.clear();
        LoopVariables.clear();
        InExceptHandler = false;
        return taken;
    }
    void RestoreStatementContext(TStatementContext&& context) {
        Loops = std::move(context.Loops);
        LoopExits = std::move(context.LoopExits);
        FinallyLevels = std::move(context.FinallyLevels);
        LoopVariables = std::move(context.LoopVariables);
        InExceptHandler = context.InExceptHandler;
    }

    // Generics: their sources, and the specialisations whose arguments involve type parameters.
    std::unordered_map<const TGenericSymbol*, std::unique_ptr<TGenericSource>> GenericSources;
    std::unordered_set<const TTypeSymbol*> ParameterizedSpecializations;
    // Where the specialisations being built were asked for, innermost last.
    std::vector<TScriptPos> SpecializationPositions;
    // Where templates hold operators left to their specialisations.
    std::set<std::tuple<const TSourceFile*, int32_t, int32_t>> GenericOperatorPositions;
};

// How deeply one specialisation may need another while it is built.
constexpr size_t kMaxSpecializationDepth = 64;

// Counts one level of nesting for as long as it lives.
[[noreturn]] void reportNestingTooDeep(TcwsCompileMessageList& messages, const TScriptPos& pos);

// Counts one level of a construct the compiler recurses into (statements, operands, nested
// routines, used units) and aborts beyond kMaxNesting.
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

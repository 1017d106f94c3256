// Routines and routine types: one symbol class describes both a declared routine and a type whose
// values are routine references. Parameters, Result and Self live in the routine's own tables and
// get their frame addresses from its downward allocator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/base/cwsTokenTypes.h"
#include "script/symbols/cwsArrayMethodKind.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsSymbolDictionary.h"
#include "script/symbols/cwsSymbolTable.h"

namespace cws {

class TExprBase;
class TFuncSymbol;

enum class TRoutineKind : uint8_t { rkFunction, rkProcedure, rkConstructor, rkDestructor, rkMethod, rkLambda };
using TFuncKind = TRoutineKind;

// "function", "procedure", ... as texts print the kind.
std::u16string_view RoutineKindWord(TRoutineKind kind) noexcept;

enum TRoutineFlag : uint16_t {
    rfPure = 0x001,
    rfExternal = 0x002,
    rfIsType = 0x004,
    rfOverloaded = 0x008,
    rfLambda = 0x010,
    rfInline = 0x020,
    rfExport = 0x080,
    rfOfObject = 0x100,
    rfReferenceTo = 0x200,
    rfAsync = 0x400,
};

// Routine types have no frame; a level with its top bit set also means no body is awaited.
constexpr int16_t kNoFrameLevel = -1;

// Parameter flag bits beyond the type word of bit 0.
constexpr uint8_t kParamFlagStrict = 1;        // name: type T, no implicit conversion of the argument
constexpr uint8_t kParamFlagImplicitSelf = 2;  // the Self of a record method
constexpr uint8_t kParamFlagVariadic = 4;      // sole parameter standing for any number of arguments

// A routine's body, implemented by the run time (script procedures, owned by their program) and
// the built-in libraries (owned by the routine symbol that registers them). Routines only point
// at their bodies.
class IExecutable {
public:
    // Runs at the end of compilation: a script procedure checks its own local declarations.
    virtual void PrepareSymbol(TFuncSymbol& routine, TcwsCompileMessageList& messages) = 0;

protected:
    ~IExecutable() = default;
};

// One require or ensure clause. The expressions are nodes of the program's arena.
class TConditionSymbol : public TSymbol {
public:
    TConditionSymbol(const TScriptPos& pos, TExprBase* testExpr, TExprBase* messageExpr)
        : TSymbol(UnicodeString(), nullptr), Position(pos), TestExpr(testExpr), MessageExpr(messageExpr) {}
    std::u16string_view ClassName() const noexcept override { return u"TConditionSymbol"; }

    TScriptPos Position;
    TExprBase* TestExpr;     // not owned
    TExprBase* MessageExpr;  // not owned; may be nil
};

class TPreConditionSymbol : public TConditionSymbol {
public:
    using TConditionSymbol::TConditionSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TPreConditionSymbol"; }
};

class TPostConditionSymbol : public TConditionSymbol {
public:
    using TConditionSymbol::TConditionSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TPostConditionSymbol"; }
};

class TFuncSymbol : public TTypeSymbol, public INestedSymbols {
public:
    TFuncSymbol(UnicodeString name, TRoutineKind kind, int16_t frameLevel = kNoFrameLevel);
    ~TFuncSymbol() override;

    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    TFuncSymbol* AsRoutine() const override { return const_cast<TFuncSymbol*>(this); }
    bool AllowsOverloads() const override { return IsOverloaded(); }
    void VerifyComplete(TcwsCompileMessageList& messages) override;
    bool DenotesType() const override { return IsType; }
    bool MatchesType(const TTypeSymbol* other) const override;
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool IdenticalTo(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    bool AwaitsDefinition() const override { return ForwardPosition != nullptr; }
    std::u16string_view ClassName() const noexcept override { return u"TFuncSymbol"; }
    void EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const override;

    // Positions are kept only by routines declared in source; storing one elsewhere is a
    // programming error.
    virtual TScriptPos DeclaredAt() const { return NullPos; }
    virtual void SetDeclaredAt(const TScriptPos& pos);
    virtual TScriptPos ImplementedAt() const { return NullPos; }
    virtual void SetImplementedAt(const TScriptPos& pos);
    // The declaration a body or an override belongs to has the same signature.
    virtual bool SameSignatureAs(const TFuncSymbol& other) const;
    // "(a: Integer; const b: String)", or "()".
    virtual UnicodeString ParamListText() const;

    int16_t FrameLevel() const noexcept { return int16_t(ParamAllocator.FrameLevel); }

    // Creates Result for a present type; a routine gets its result type once.
    void AssignResultType(TTypeSymbol* type);
    void SetResultType(TTypeSymbol* type) { AssignResultType(type); }
    TTypeSymbol* ResultType() const noexcept { return TypeRef; }

    // Parameters in declaration order; adopting one gives it its frame address.
    void AppendParam(Ref<TParamSymbol> param);
    void AddParam(Ref<TParamSymbol> param) { AppendParam(std::move(param)); }
    void AppendParamCopies(const TParamsSymbolTable& params);
    size_t ParamCount() const noexcept { return size_t(ParamList->Count()); }
    TParamSymbol* Param(size_t index) const;
    TTypeSymbol* TypeOfParam(size_t index) const;
    // One parameter flagged variadic: any number of arguments, each checked against it.
    bool IsVariadic() const;

    void AppendClause(Ref<TConditionSymbol> clause);
    bool HasConditions() const noexcept { return Contract && Contract->Count() > 0; }

    void SetForwardPosition(const TScriptPos& pos);
    void ClearForwardPosition() noexcept { ForwardPosition.reset(); }

    uint16_t RoutineFlags() const noexcept { return uint16_t(flags_ | (IsType ? rfIsType : 0)); }
    bool HasRoutineFlag(TRoutineFlag flag) const noexcept { return (RoutineFlags() & flag) != 0; }
    void SetRoutineFlag(TRoutineFlag flag, bool on = true) noexcept;
    bool IsPure() const noexcept { return HasRoutineFlag(rfPure); }
    void SetPure(bool on = true) noexcept { SetRoutineFlag(rfPure, on); }
    bool IsExternal() const noexcept { return HasRoutineFlag(rfExternal); }
    void SetExternal(bool on = true) noexcept { SetRoutineFlag(rfExternal, on); }
    bool IsOverloaded() const noexcept { return HasRoutineFlag(rfOverloaded); }
    void SetOverloaded(bool on = true) noexcept { SetRoutineFlag(rfOverloaded, on); }
    void SetIsType(bool on = true) noexcept { IsType = on; }

    bool IsDeprecated() const noexcept { return !DeprecationNote.isEmpty(); }
    // Without a message the note is "!".
    void MarkDeprecated(const UnicodeString& message);

    // Whether a call can always tell this overload and the other apart.
    bool DistinctFrom(const TFuncSymbol& other) const;

    TRoutineKind Kind;
    bool IsType = false;  // declared as a routine type (rfIsType)
    TTokenType CallingConvention = ttREGISTER;
    TCellAllocator ParamAllocator;
    IExecutable* Body = nullptr;  // not owned
    // Result and Self; the first parent of ParamList.
    const Ref<TUnSortedSymbolTable> InternalScope;
    const Ref<TParamsSymbolTable> ParamList;
    TResultSymbol* ResultSymbol = nullptr;  // owned by InternalScope
    Ref<TConditionsSymbolTable> Contract;   // made on the first clause
    std::unique_ptr<TScriptPos> ForwardPosition;

protected:
    // Texts leave out implicit leading parameters (Self passed as a parameter, an alias's target
    // argument).
    virtual size_t FirstDeclaredParam() const { return 0; }
    // The text after the kind word: name, parameters, result.
    UnicodeString SignatureText(bool longForm) const;

private:
    uint16_t flags_ = 0;
};

// A const parameter passed by value when the type is one cell of a base type, a class, a dynamic
// array or an interface; by reference otherwise.
Ref<TParamSymbol> MakeConstParam(UnicodeString name, TTypeSymbol* type, uint8_t flags = 0);

class TSourceFuncSymbol : public TFuncSymbol {
public:
    using TFuncSymbol::TFuncSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TSourceFuncSymbol"; }
    TScriptPos DeclaredAt() const override { return declaredAt_; }
    void SetDeclaredAt(const TScriptPos& pos) override { declaredAt_ = pos; }
    TScriptPos ImplementedAt() const override { return implementedAt_; }
    void SetImplementedAt(const TScriptPos& pos) override { implementedAt_ = pos; }

private:
    TScriptPos declaredAt_;
    TScriptPos implementedAt_;
};

// The system table's wildcard routine type: accepts every routine.
class TAnyFuncSymbol : public TFuncSymbol {
public:
    explicit TAnyFuncSymbol(UnicodeString name = UnicodeString());
    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    bool WildcardForRoutines() const override { return true; }
    void VerifyComplete(TcwsCompileMessageList&) override {}
    std::u16string_view ClassName() const noexcept override { return u"TAnyFuncSymbol"; }
};

// A built-in method of a type (a.Add, s.Include).
class TPseudoMethodSymbol : public TFuncSymbol {
public:
    TPseudoMethodSymbol(TArrayMethodKind method, TRoutineKind kind, TTypeSymbol* owner = nullptr);
    std::u16string_view ClassName() const noexcept override { return u"TPseudoMethodSymbol"; }

    TArrayMethodKind Method;
    TTypeSymbol* Owner;  // not owned
};

// A built-in routine that call nodes evaluate directly; its body is the built-in function object.
class TMagicFuncSymbol : public TFuncSymbol {
public:
    using TFuncSymbol::TFuncSymbol;
    // Unnamed ones exist only as helper methods: "Type$Method".
    UnicodeString FullName() const override;
    std::u16string_view ClassName() const noexcept override { return u"TMagicFuncSymbol"; }

    IExecutable* InternalFunction() const noexcept { return Body; }
    // The built-in's implementation, which this symbol keeps alive; Body points at it.
    void SetImplementation(Ref<RefCounted> owner, IExecutable* body) {
        implementation_ = std::move(owner);
        Body = body;
    }

    UnicodeString HelperMethodName;

private:
    Ref<RefCounted> implementation_;
};

// Candidate routines the compiler collects for a call.
class TFuncSymbolList {
public:
    void Add(TFuncSymbol* routine) { items_.push_back(routine); }
    void Clear() noexcept { items_.clear(); }
    size_t Count() const noexcept { return items_.size(); }
    TFuncSymbol* operator[](size_t index) const { return items_[index]; }
    bool Contains(const TFuncSymbol* routine) const noexcept;
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::vector<TFuncSymbol*> items_;  // not owned
};

// Callbacks for TSymbolTable enumerations of one name; both skip the routine itself and compare
// only routines of its frame level.

// Finds the declaration with the routine's very signature.
struct TPerfectMatchEnumerator {
    const TFuncSymbol* FuncSym;
    TFuncSymbol* Match = nullptr;
    bool operator()(TSymbol* symbol);
};

// Finds an overload that calls could not tell apart from the routine.
struct TFuncConflictEnumerator {
    const TFuncSymbol* FuncSym;
    TFuncSymbol* Conflict = nullptr;
    bool operator()(TSymbol* symbol);
};

} // namespace cws

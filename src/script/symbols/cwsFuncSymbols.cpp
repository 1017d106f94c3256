/*
 * Builds routine symbols: their signature, parameters, result, contract clauses and flags, and the
 * check that a declared routine has a body. Result and parameters go into two tables that share
 * one cell allocator, so the order in which they are adopted decides their frame offsets.
 * Signature texts are assembled from the parameters' own texts or types. VerifyComplete then
 * passes control to the body, or reports a routine that still lacks one.
 */
#include "script/symbols/cwsFuncSymbols.h"

#include <algorithm>
#include <cassert>

#include "script/base/cwsErrors.h"
#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Indexed by the value of TRoutineKind, so the words must keep the enum's order: rkLambda is 5 and
// picks "lambda". A new kind needs its word at the same position.
const char16_t* const kKindWords[] = {u"function", u"procedure", u"constructor", u"destructor", u"method", u"lambda"};

// A result type prints by name; an anonymous one (an array type written in place) by its text.
UnicodeString typeNameText(const TTypeSymbol* type) {
    return type->Name.isEmpty() ? type->ShortText() : type->Name;
}

// Each word carries its trailing space and by-value gives an empty view, so the caller can append
// the result unconditionally.
std::u16string_view passingWord(TParamPassing mode) {
    switch (mode) {
    case TParamPassing::ppConst: return u"const ";
    case TParamPassing::ppVar: return u"var ";
    case TParamPassing::ppLazy: return u"lazy ";
    case TParamPassing::ppByValue: break;
    }
    return {};
}

} // namespace

// There is no range check; the kind has to be one of the declared enumerators.
std::u16string_view RoutineKindWord(TRoutineKind kind) noexcept { return kKindWords[size_t(kind)]; }

// ---- TFuncSymbol

TFuncSymbol::TFuncSymbol(UnicodeString name, TRoutineKind kind, int16_t frameLevel)
    : TTypeSymbol(std::move(name), nullptr),
      Kind(kind),
      ParamAllocator{uint16_t(frameLevel), true, 0},
      InternalScope(makeRef<TUnSortedSymbolTable>(nullptr, &ParamAllocator)),
      ParamList(makeRef<TParamsSymbolTable>(InternalScope.get(), &ParamAllocator)) {
    // A value of this type is one routine reference, so it takes one cell whatever the signature.
    // WriteDefaults sets that cell to nil.
    CellCount = 1;
}

TFuncSymbol::~TFuncSymbol() = default;

void TFuncSymbol::WriteDefaults(IDataContext& data, int64_t offset) const { data.ClearToNil(offset); }

void TFuncSymbol::EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const {
    // Visits parameters alone; Result, Self and contract clauses are not reported.
    for (int i = 0; i < ParamList->Count(); ++i) visit(ParamList->Entry(i));
}

// TSourceFuncSymbol overrides this to store the position. Where asserts are compiled out, the base
// version silently ignores the call.
void TFuncSymbol::SetDeclaredAt(const TScriptPos&) { assert(false && "only source routines keep positions"); }

void TFuncSymbol::SetImplementedAt(const TScriptPos&) { assert(false && "only source routines keep positions"); }

// The short form lists types, counts implicit leading parameters and drops empty parentheses; the
// long form goes through ParamListText. A function might read "F(const Integer): String" in short
// and "F(const a: Integer): String" in long form.
UnicodeString TFuncSymbol::SignatureText(bool longForm) const {
    UnicodeString text = Name;
    if (longForm) {
        text += ParamListText();
    } else if (ParamCount() > 0) {
        text += u"(";
        for (size_t i = 0; i < ParamCount(); ++i) {
            const TParamSymbol* param = Param(i);
            if (i > 0) text += u", ";
            text += passingWord(param->PassingMode());
            text += ShortTextOf(param->TypeRef);
        }
        text += u")";
    }
    // Without a result type, as in a procedure, nothing follows the parameters. The check also
    // protects typeNameText, which dereferences its argument.
    if (TypeRef) text = text + u": " + typeNameText(TypeRef);
    return text;
}

UnicodeString TFuncSymbol::ShortText() const {
    return UnicodeString(RoutineKindWord(Kind)) + u" " + SignatureText(false);
}

UnicodeString TFuncSymbol::LongText() const {
    return UnicodeString(RoutineKindWord(Kind)) + u" " + SignatureText(true);
}

UnicodeString TFuncSymbol::ParamListText() const {
    UnicodeString text(u"(");
    for (size_t i = FirstDeclaredParam(); i < ParamCount(); ++i) {
        // Compares with the first printed index, not 0: if that is 1, parameter 1 gets no
        // separator and parameter 2 is preceded by "; ".
        if (i > FirstDeclaredParam()) text += u"; ";
        text += Param(i)->LongText();
    }
    return text + u")";
}

void TFuncSymbol::AssignResultType(TTypeSymbol* type) {
    assert(!TypeRef && !ResultSymbol && "the result type is set once");
    TypeRef = type;
    // A null type means no result, so no Result symbol is made and no cells are reserved.
    if (!type) return;
    auto result = makeRef<TResultSymbol>(UnicodeString(u"Result"), type);
    ResultSymbol = result.get();
    // Adoption keeps the symbol alive once the local reference ends, and gives it its frame
    // address from ParamAllocator.
    InternalScope->Adopt(result.get());
}

void TFuncSymbol::AppendParam(Ref<TParamSymbol> param) {
    assert(param);
    // Offsets follow the order of these calls, and the parameter's CellCount must already be
    // final.
    ParamList->Adopt(param.get());
}

// Adopts duplicates because a symbol holds a single frame address; adopting the original here
// would overwrite the one it has in its own routine. Entries that are not parameters are skipped.
void TFuncSymbol::AppendParamCopies(const TParamsSymbolTable& params) {
    for (int i = 0; i < params.Count(); ++i)
        if (const auto* param = dynamic_cast<const TParamSymbol*>(params.Entry(i))) AppendParam(param->Duplicate());
}

// The index counts implicit leading parameters too. An index out of range is a caller error caught
// by the assert, whereas TypeOfParam answers null for it.
TParamSymbol* TFuncSymbol::Param(size_t index) const {
    assert(index < ParamCount());
    TSymbol* entry = ParamList->Entry(int(index));
    assert(dynamic_cast<TParamSymbol*>(entry) && "parameter lists hold parameters only");
    return static_cast<TParamSymbol*>(entry);
}

TTypeSymbol* TFuncSymbol::TypeOfParam(size_t index) const {
    return index < ParamCount() ? Param(index)->TypeRef : nullptr;
}

bool TFuncSymbol::IsVariadic() const {
    // The flag counts only on a sole parameter; with a second parameter present the routine is not
    // variadic.
    return ParamCount() == 1 && (Param(0)->ParamFlags & kParamFlagVariadic);
}

void TFuncSymbol::AppendClause(Ref<TConditionSymbol> clause) {
    assert(clause);
    // The table is made on demand, so a null Contract means no clauses. Clauses are not data
    // symbols, so AssignFrameAddress reserves no cells for them.
    if (!Contract) Contract = makeRef<TConditionsSymbolTable>(nullptr, &ParamAllocator);
    Contract->Adopt(clause.get());
}

void TFuncSymbol::SetForwardPosition(const TScriptPos& pos) {
    // The presence of a position is what makes AwaitsDefinition true; a repeated call replaces the
    // position in place.
    if (ForwardPosition) *ForwardPosition = pos;
    else ForwardPosition = std::make_unique<TScriptPos>(pos);
}

void TFuncSymbol::SetRoutineFlag(TRoutineFlag flag, bool on) noexcept {
    // This bit is kept in IsType and merged in by RoutineFlags. Stored in flags_ as well, it would
    // survive a later IsType = false.
    if (flag == rfIsType) {
        IsType = on;
        return;
    }
    // Clearing rfOverloaded (0x008) from 0x009 leaves rfPure (0x001). The casts undo the promotion
    // to int.
    flags_ = on ? uint16_t(flags_ | flag) : uint16_t(flags_ & ~flag);
}

void TFuncSymbol::MarkDeprecated(const UnicodeString& message) {
    // IsDeprecated tests for a non-empty note, so an empty message needs a placeholder to count.
    DeprecationNote = message.isEmpty() ? UnicodeString(u"!") : message;
}

// The order of the exits matters: external routines skip all checks, a routine with a body lets
// the body check itself, and a negative level, as routine types have, awaits no body. What remains
// is reported as unimplemented, at the forward position if there is one.
void TFuncSymbol::VerifyComplete(TcwsCompileMessageList& messages) {
    if (IsExternal()) return;
    InternalScope->VerifyEntries(messages);
    if (Body) {
        Body->PrepareSymbol(*this, messages);
        return;
    }
    if (FrameLevel() < 0) return;
    TErrorMessage* message = messages.ReportErrorFmt(ForwardPosition ? *ForwardPosition : NullPos,
                                                     u"The function \"%s\" was forward declared but not implemented",
                                                     {Variant(Name)});
    // Reporting may yield no message object, in which case there is nothing to attach the
    // suggested implementation to.
    if (message)
        message->AddAutoFix(std::make_unique<TcwsAFAAddImplementation>(
            UnicodeString(u"Add implementation"), TcwsAFAAddImplementation::CodeForDeclaration(LongText().view())));
}

Ref<TParamSymbol> MakeConstParam(UnicodeString name, TTypeSymbol* type, uint8_t flags) {
    const TTypeSymbol* resolved = ResolvedOf(type);
    // Both conditions are needed: one cell, and one of the listed kinds. A larger type, or one
    // that resolves to null, goes by reference. The symbol receives the type as given, not the
    // resolved one.
    bool byValue = resolved && resolved->CellCount == 1 &&
                   (resolved->IsPrimitive() || resolved->DenotesClass() || resolved->DenotesInterface() ||
                    dynamic_cast<const TDynamicArraySymbol*>(resolved));
    if (byValue) return makeRef<TConstByValueParamSymbol>(std::move(name), type, flags);
    return makeRef<TConstByRefParamSymbol>(std::move(name), type, flags);
}

// ---- routine variants

TAnyFuncSymbol::TAnyFuncSymbol(UnicodeString name) : TFuncSymbol(std::move(name), TRoutineKind::rkFunction, 0) {
    // Makes DenotesType true. The frame level here is 0, not negative, so the inherited
    // VerifyComplete would report a missing body; the class overrides it with an empty one.
    IsType = true;
}

// Accepts any type that is a routine without looking at its signature; null is refused.
bool TAnyFuncSymbol::AcceptsValueOf(const TTypeSymbol* other) const { return other && other->AsRoutine(); }

// Takes its name from the method kind and the default level of -1, so VerifyComplete does not
// demand a body.
TPseudoMethodSymbol::TPseudoMethodSymbol(TArrayMethodKind method, TRoutineKind kind, TTypeSymbol* owner)
    : TFuncSymbol(UnicodeString(ArrayMethodName(method)), kind), Method(method), Owner(owner) {}

UnicodeString TMagicFuncSymbol::FullName() const {
    // The helper form needs an empty name, a helper method name and at least one parameter;
    // otherwise the ordinary full name is used. A first parameter of type String and the helper
    // name Trim give "String$Trim".
    if (!Name.isEmpty() || HelperMethodName.isEmpty() || ParamCount() == 0) return TFuncSymbol::FullName();
    const TTypeSymbol* selfType = TypeOfParam(0);
    return (selfType ? selfType->Name : UnicodeString()) + u"$" + HelperMethodName;
}

bool TFuncSymbolList::Contains(const TFuncSymbol* routine) const noexcept {
    // Compares pointers, so another symbol with the same signature does not count as present.
    return std::find(items_.begin(), items_.end(), routine) != items_.end();
}

} // namespace cws

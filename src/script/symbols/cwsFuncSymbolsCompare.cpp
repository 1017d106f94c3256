// Comparisons of routines: assignment to routine types, matching, identity, and the signature
// tests behind overloads and redeclarations.
#include <algorithm>
#include <typeinfo>

#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsFuncSymbols.h"

namespace cws {

namespace {

// Which kinds of routine a routine type of a kind takes ([type][value]).
constexpr bool kKindAccepts[6][6] = {
    //            func   proc   ctor   dtor   meth   lambda
    /* func   */ {true, false, false, false, true, true},
    /* proc   */ {false, true, false, false, true, true},
    /* ctor   */ {false, false, true, false, false, false},
    /* dtor   */ {false, false, false, true, false, false},
    /* meth   */ {true, true, false, false, true, true},
    /* lambda */ {true, true, false, false, true, true},
};

// A routine without a result has a null type here, so two nulls count as the same result, while a
// null against a type is a mismatch.
bool identicalOrBothAbsent(const TTypeSymbol* a, const TTypeSymbol* b) {
    if (!a || !b) return !a && !b;
    return a->IdenticalTo(b);
}

// Reads b at a's indexes without comparing the counts, so callers check that both counts are equal
// first, and their && chains keep that order.
bool parametersMatch(const TFuncSymbol& a, const TFuncSymbol& b) {
    for (size_t i = 0; i < a.ParamCount(); ++i)
        if (!a.Param(i)->MatchesParameter(b.Param(i))) return false;
    return true;
}

bool hasDefault(const TParamSymbol* param) { return dynamic_cast<const TParamSymbolWithDefaultValue*>(param); }

// Candidate is set even when the answer is false, and is null for a symbol that is no routine, so
// callers use it only after true. The routine itself is passed over, or one already in the
// searched scope would match itself.
bool isRoutineOfLevel(const TSymbol* symbol, const TFuncSymbol* routine, TFuncSymbol*& candidate) {
    candidate = dynamic_cast<TFuncSymbol*>(const_cast<TSymbol*>(symbol));
    return candidate && candidate != routine && candidate->FrameLevel() == routine->FrameLevel();
}

} // namespace

bool TFuncSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    if (!other) return false;
    const TTypeSymbol* core = other->CoreType();
    // A wildcard fits whatever the kind, parameters or result, so it is answered before any of
    // those are looked at.
    if (core && core->WildcardForRoutines()) return true;
    const TFuncSymbol* routine = core ? core->AsRoutine() : other->AsRoutine();
    if (!routine || routine->ParamCount() != ParamCount()) return false;
    // The row is this type's kind and the column the routine's: a function type takes a method
    // ([0][4] is true) but no procedure ([0][1] is false).
    if (!kKindAccepts[size_t(Kind)][size_t(routine->Kind)]) return false;

    // Results are covariant: what the routine returns must be storable where this type's result
    // is expected. A routine returning Any Type (a built-in) fits every result.
    const TTypeSymbol* result = routine->TypeRef;
    if (TypeRef != result && !AcceptsValueOfNilSafe(TypeRef, result) &&
        !(result && dynamic_cast<const TAnyTypeSymbol*>(result)))
        return false;

    for (size_t i = 0; i < ParamCount(); ++i) {
        const TParamSymbol* mine = Param(i);
        const TParamSymbol* theirs = routine->Param(i);
        // The parameter classes must be equal too: a var parameter, or one with a default value,
        // has its own class and doesn't fit a plain parameter of the same type.
        if (typeid(*mine) != typeid(*theirs)) return false;
        if (mine->TypeRef == theirs->TypeRef) continue;
        // Asked both ways, so parameters aren't covariant as results are: a type that takes the
        // other but isn't taken by it is refused.
        if (!AcceptsValueOfNilSafe(mine->TypeRef, theirs->TypeRef) ||
            !AcceptsValueOfNilSafe(theirs->TypeRef, mine->TypeRef))
            return false;
    }
    return true;
}

// Stricter on kind than AcceptsValueOf: a function type accepts a method but doesn't match one. It
// is looser on parameters, whose classes aren't compared.
bool TFuncSymbol::MatchesType(const TTypeSymbol* other) const {
    const TFuncSymbol* routine = other ? other->AsRoutine() : nullptr;
    if (!routine || routine->Kind != Kind || routine->ParamCount() != ParamCount()) return false;
    if (!MatchesTypeOf(TypeRef, routine->TypeRef)) return false;
    for (size_t i = 0; i < ParamCount(); ++i)
        if (!MatchesTypeOf(TypeOfParam(i), routine->TypeOfParam(i))) return false;
    return true;
}

bool TFuncSymbol::IdenticalTo(const TTypeSymbol* other) const {
    // Equal dynamic types are what makes the static_cast below valid.
    if (!other || typeid(*other) != typeid(*this)) return false;
    const auto& routine = static_cast<const TFuncSymbol&>(*other);
    return identicalOrBothAbsent(TypeRef, routine.TypeRef) && routine.ParamCount() == ParamCount() &&
           parametersMatch(*this, routine);
}

bool TFuncSymbol::SameSignatureAs(const TFuncSymbol& other) const {
    return other.Kind == Kind && other.ParamCount() == ParamCount() && identicalOrBothAbsent(TypeRef, other.TypeRef) &&
           parametersMatch(*this, other);
}

// Tells from the parameters alone whether a call can choose between two overloads; kind and result
// play no part. (Integer) and (Integer; String) agree on the common first parameter, so the second
// decides: distinct if String has no default, in conflict if it has one.
bool TFuncSymbol::DistinctFrom(const TFuncSymbol& other) const {
    size_t mine = ParamCount();
    size_t theirs = other.ParamCount();
    if (mine == 0 && theirs == 0) return false;
    size_t common = std::min(mine, theirs);
    for (size_t i = 0; i < common; ++i) {
        const TParamSymbol* a = Param(i);
        const TParamSymbol* b = other.Param(i);
        // All earlier types matched, and a call may stop before this parameter in both routines,
        // so no later type can separate them.
        if (hasDefault(a) && hasDefault(b)) return false;
        if (!MatchesTypeOf(a->TypeRef, b->TypeRef)) return true;
    }
    if (mine == theirs) return false;
    // A call with the shorter argument list fits the longer one too when it may omit the rest.
    const TParamSymbol* next = mine > theirs ? Param(common) : other.Param(common);
    return !hasDefault(next);
}

bool TPerfectMatchEnumerator::operator()(TSymbol* symbol) {
    TFuncSymbol* candidate;
    if (!isRoutineOfLevel(symbol, FuncSym, candidate) || !FuncSym->SameSignatureAs(*candidate)) return false;
    Match = candidate;
    return true;
}

// Wider than a perfect match: (Integer = 1) and (String = 'a') have different signatures, yet
// conflict because a call without arguments fits both.
bool TFuncConflictEnumerator::operator()(TSymbol* symbol) {
    TFuncSymbol* candidate;
    if (!isRoutineOfLevel(symbol, FuncSym, candidate) || FuncSym->DistinctFrom(*candidate)) return false;
    Conflict = candidate;
    return true;
}

} // namespace cws

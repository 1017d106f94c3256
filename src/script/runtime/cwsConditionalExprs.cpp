#include "script/runtime/cwsConditionalExprs.h"

#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsDynArrayInterface.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/util/cwsVariant.h"

namespace cws {

// Swapping the branches keeps the meaning: "if not c then a else b" becomes "if c then b else a".
// One negation is removed per call, so "not not c" leaves "not c" as the condition.
TExprBase* TIfThenElseValueExpr::Simplify(TcwsCompilerContext& context) {
    if (auto* negation = dynamic_cast<TNotBoolExpr*>(Condition)) {
        Condition = negation->Expr;
        std::swap(Then, Else);
    }
    // Only the condition has to be constant, because the chosen branch is returned as a node and
    // is not evaluated here.
    if (Condition->IsFoldable()) return Condition->ComputeBool(context.CompileTimeExecution()) ? Then : Else;
    return this;
}

bool VariantIsEmptyForCoalesce(const Variant& value) {
    switch (value.tag()) {
    case varEmpty:
    case varNull: return true;
    case varInt64: return value.int64Payload() == 0;
    case varDouble: return value.doublePayload() == 0.0;
    case varBoolean: return !value.boolPayload();
    case varUString: return value.stringPayload().isEmpty();
    case varUnknown: {
        IInterface* held = value.interfacePayload();
        if (!held) return true;
        // Only script arrays are judged by their length; another object that is not nil counts as
        // a value.
        if (auto* array = dynamic_cast<IScriptDynArray*>(held)) return array->ArrayLength() == 0;
        return false;
    }
    default: return false;
    }
}

namespace {

// Whether the left operand's value stands (is not empty); `value` receives it as a variant.
bool leftStands(TCoalesceKind kind, TTypedExpr& left, TcwsExecution& exec, Variant& value) {
    switch (kind) {
    case TCoalesceKind::ckInteger: value = Variant(left.ComputeInt(exec)); return value.int64Payload() != 0;
    // Written as a negated equality so that the rule for NaN is plain: NaN equals nothing, so it
    // stands, while -0.0 equals 0.0 and is empty.
    case TCoalesceKind::ckFloat: value = Variant(left.ComputeFloat(exec)); return !(value.doublePayload() == 0.0);
    case TCoalesceKind::ckBoolean: value = Variant(left.ComputeBool(exec)); return value.boolPayload();
    case TCoalesceKind::ckString: value = Variant(left.ComputeText(exec)); return !value.stringPayload().isEmpty();
    case TCoalesceKind::ckObject: {
        Ref<IInterface> object = left.ComputeIntf(exec);
        value = Variant(object.get());
        // Here only nil is empty. An array of length 0 would stand under this kind, but not under
        // ckDynArray or ckVariant.
        return object != nullptr;
    }
    case TCoalesceKind::ckDynArray:
    case TCoalesceKind::ckVariant: value = left.ComputeVariant(exec); return !VariantIsEmptyForCoalesce(value);
    }
    return false;
}

} // namespace

int64_t TCoalesceExpr::ComputeInt(TcwsExecution& exec) {
    if (Kind == TCoalesceKind::ckInteger) {
        const int64_t value = Left->ComputeInt(exec);
        return value != 0 ? value : Right->ComputeInt(exec);
    }
    return ComputeVariant(exec).toInt64();
}

double TCoalesceExpr::ComputeFloat(TcwsExecution& exec) {
    if (Kind == TCoalesceKind::ckFloat) {
        const double value = Left->ComputeFloat(exec);
        return !(value == 0.0) ? value : Right->ComputeFloat(exec);
    }
    return ComputeVariant(exec).toFloat();
}

bool TCoalesceExpr::ComputeBool(TcwsExecution& exec) {
    if (Kind == TCoalesceKind::ckBoolean) return Left->ComputeBool(exec) || Right->ComputeBool(exec);
    return ComputeVariant(exec).toBoolean();
}

UnicodeString TCoalesceExpr::ComputeText(TcwsExecution& exec) {
    if (Kind == TCoalesceKind::ckString) {
        UnicodeString value = Left->ComputeText(exec);
        return !value.isEmpty() ? value : Right->ComputeText(exec);
    }
    return ComputeVariant(exec).toText();
}

Variant TCoalesceExpr::ComputeVariant(TcwsExecution& exec) {
    Variant value;
    if (leftStands(Kind, *Left, exec, value)) return value;
    return Right->ComputeVariant(exec);
}

Ref<IInterface> TCoalesceExpr::ComputeIntf(TcwsExecution& exec) {
    Variant value;
    if (leftStands(Kind, *Left, exec, value)) return Ref<IInterface>(value.interfacePayload());
    return Right->ComputeIntf(exec);
}

TExprBase* TCoalesceExpr::Simplify(TcwsCompilerContext& context) {
    if (!Left->IsFoldable()) return this;
    Variant value;
    return leftStands(Kind, *Left, context.CompileTimeExecution(), value) ? Left : Right;
}

std::u16string_view TCoalesceExpr::ClassName() const noexcept {
    switch (Kind) {
    case TCoalesceKind::ckInteger: return u"TCoalesceIntExpr";
    case TCoalesceKind::ckFloat: return u"TCoalesceFloatExpr";
    case TCoalesceKind::ckString: return u"TCoalesceStrExpr";
    case TCoalesceKind::ckBoolean: return u"TCoalesceBooleanExpr";
    case TCoalesceKind::ckObject: return u"TCoalesceClassExpr";
    case TCoalesceKind::ckDynArray: return u"TCoalesceDynArrayExpr";
    case TCoalesceKind::ckVariant: return u"TCoalesceExpr";
    }
    return u"TCoalesceExpr";
}

} // namespace cws

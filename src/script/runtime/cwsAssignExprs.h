// Assignments and their specialised forms, chosen at compile time by Simplify.
#pragma once

#include "script/runtime/cwsDataExprs.h"

namespace cws {

// Base of the assignment nodes: Left names the target and Right gives the value. This general form
// lets the target decide how to read the source, while the derived classes fix that choice
// beforehand. Most of them return themselves from Simplify, since they are already the result of a
// choice and must not be rewritten again.
class TAssignExpr : public TNoResultExpr {
public:
    TAssignExpr(const TScriptPos& pos, TDataExpr* left, TTypedExpr* right) : TNoResultExpr(pos), Left(left), Right(right) {}
    // The source is passed unevaluated, so a target such as a map entry can settle its own key
    // before the source runs.
    void Perform(TcwsExecution& exec) override { Left->StoreFromNode(exec, *Right); }
    // The target is child 0 and the source child 1; any other index gives null.
    TExprBase* ChildAt(size_t index) const override { return index == 0 ? Left : index == 1 ? Right : nullptr; }
    size_t ChildCount() const override { return 2; }
    // A constant right side becomes a typed constant store; an integer variable plus or minus
    // something becomes an increment in place.
    TExprBase* Simplify(TcwsCompilerContext& context) override;
    std::u16string_view ClassName() const noexcept override { return u"TAssignExpr"; }

    TDataExpr* Left;
    // Specialised nodes keep this even when they hold a ready value, so tree walks still find the
    // source.
    TTypedExpr* Right;
};

// Structured values: as many cells as the type has.
class TAssignDataExpr final : public TAssignExpr {
public:
    // Taking a TDataExpr here is what makes the static cast in Perform valid; Right itself is
    // stored as the wider type.
    TAssignDataExpr(const TScriptPos& pos, TDataExpr* left, TDataExpr* right) : TAssignExpr(pos, left, right) {}
    void Perform(TcwsExecution& exec) override { Left->CopyFromNode(exec, static_cast<TDataExpr&>(*Right)); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignDataExpr"; }
};

// Copies a constant made of cells into the target. The constructor accepts only a TConstExpr, and
// Perform relies on that when it casts Right back.
class TAssignConstDataToVarExpr final : public TAssignExpr {
public:
    TAssignConstDataToVarExpr(const TScriptPos& pos, TDataExpr* left, TConstExpr* right) : TAssignExpr(pos, left, right) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignConstDataToVarExpr"; }
};

// Stores an integer fixed at compile time. Right is not evaluated by Perform, so Value must
// already be converted to the target's type.
class TAssignConstToIntegerVarExpr final : public TAssignExpr {
public:
    TAssignConstToIntegerVarExpr(const TScriptPos& pos, TDataExpr* left, TTypedExpr* right, int64_t value)
        : TAssignExpr(pos, left, right), Value(value) {}
    void Perform(TcwsExecution& exec) override { Left->StoreInt(exec, Value); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignConstToIntegerVarExpr"; }
    int64_t Value;
};

// The float counterpart: an integer constant is converted before the node is built, so no
// conversion is left for run time.
class TAssignConstToFloatVarExpr final : public TAssignExpr {
public:
    TAssignConstToFloatVarExpr(const TScriptPos& pos, TDataExpr* left, TTypedExpr* right, double value)
        : TAssignExpr(pos, left, right), Value(value) {}
    void Perform(TcwsExecution& exec) override { Left->StoreFloat(exec, Value); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignConstToFloatVarExpr"; }
    double Value;
};

// Stores a boolean taken from the constant at compile time.
class TAssignConstToBoolVarExpr final : public TAssignExpr {
public:
    TAssignConstToBoolVarExpr(const TScriptPos& pos, TDataExpr* left, TTypedExpr* right, bool value)
        : TAssignExpr(pos, left, right), Value(value) {}
    void Perform(TcwsExecution& exec) override { Left->StoreBool(exec, Value); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignConstToBoolVarExpr"; }
    bool Value;
};

// Holds its own string, moved in by the constructor, and stores that same text on each run.
class TAssignConstToStringVarExpr final : public TAssignExpr {
public:
    TAssignConstToStringVarExpr(const TScriptPos& pos, TDataExpr* left, TTypedExpr* right, UnicodeString value)
        : TAssignExpr(pos, left, right), Value(std::move(value)) {}
    void Perform(TcwsExecution& exec) override { Left->StoreText(exec, Value); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignConstToStringVarExpr"; }
    UnicodeString Value;
};

// Used when the target is itself a variant: the constant keeps its own type instead of being
// converted.
class TAssignConstToVariantVarExpr final : public TAssignExpr {
public:
    TAssignConstToVariantVarExpr(const TScriptPos& pos, TDataExpr* left, TTypedExpr* right, Variant value)
        : TAssignExpr(pos, left, right), Value(std::move(value)) {}
    void Perform(TcwsExecution& exec) override { Left->StoreVariant(exec, Value); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignConstToVariantVarExpr"; }
    Variant Value;
};

// Stores a null object reference without evaluating Right, which is kept only as a child.
class TAssignNilToVarExpr final : public TAssignExpr {
public:
    using TAssignExpr::TAssignExpr;
    void Perform(TcwsExecution& exec) override { Left->StoreObject(exec, nullptr); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignNilToVarExpr"; }
};

// A nil class reference is stored as the integer 0, unlike a nil object, which goes through
// StoreObject.
class TAssignNilClassToVarExpr final : public TAssignExpr {
public:
    using TAssignExpr::TAssignExpr;
    void Perform(TcwsExecution& exec) override { Left->StoreInt(exec, 0); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAssignNilClassToVarExpr"; }
};

// Compound assignments. Integers wrap; "/=" is always a float division without a zero check.
class TOpAssignExpr : public TAssignExpr {
public:
    using TAssignExpr::TAssignExpr;
    // x += n on an integer variable adds in place; s += t on a string variable appends in place.
    TExprBase* Simplify(TcwsCompilerContext& context) override;
};

// Defines one compound assignment class. The body is a single macro argument and braces do not
// shield commas, so a comma is allowed in it only inside parentheses. A body of ";" leaves Perform
// declared and to be defined elsewhere. The class name is turned into text and joined to the empty
// u"" literal, which makes it a UTF-16 string.
#define CWS_OP_ASSIGN(Name, body)                                                  \
    class Name final : public TOpAssignExpr {                                      \
    public:                                                                        \
        using TOpAssignExpr::TOpAssignExpr;                                        \
        void Perform(TcwsExecution& exec) override body                            \
        std::u16string_view ClassName() const noexcept override { return u"" #Name; } \
    }

// The target is read before the right side is evaluated. The sum is done unsigned because signed
// overflow is undefined in C++: the largest int64 plus 1 becomes the smallest.
CWS_OP_ASSIGN(TPlusAssignIntExpr, {
    auto a = Left->ComputeInt(exec);
    Left->StoreInt(exec, int64_t(uint64_t(a) + uint64_t(Right->ComputeInt(exec))));
});
// Wraps the same way: the smallest int64 minus 1 becomes the largest.
CWS_OP_ASSIGN(TMinusAssignIntExpr, {
    auto a = Left->ComputeInt(exec);
    Left->StoreInt(exec, int64_t(uint64_t(a) - uint64_t(Right->ComputeInt(exec))));
});
// The low 64 bits of a product are the same for signed and unsigned operands, so -3 times 4 still
// gives -12.
CWS_OP_ASSIGN(TMultAssignIntExpr, {
    auto a = Left->ComputeInt(exec);
    Left->StoreInt(exec, int64_t(uint64_t(a) * uint64_t(Right->ComputeInt(exec))));
});
// Both sides are read as floats, so an integer on the right is widened before the addition.
CWS_OP_ASSIGN(TPlusAssignFloatExpr, {
    auto a = Left->ComputeFloat(exec);
    Left->StoreFloat(exec, a + Right->ComputeFloat(exec));
});
// The old value is held in a local, so it stays the left operand whatever the right side does.
CWS_OP_ASSIGN(TMinusAssignFloatExpr, {
    auto a = Left->ComputeFloat(exec);
    Left->StoreFloat(exec, a - Right->ComputeFloat(exec));
});
CWS_OP_ASSIGN(TMultAssignFloatExpr, {
    auto a = Left->ComputeFloat(exec);
    Left->StoreFloat(exec, a * Right->ComputeFloat(exec));
});
// Integer operands are read as floats too: 7 divided by 2 stores 3.5.
CWS_OP_ASSIGN(TDivideAssignExpr, {
    auto a = Left->ComputeFloat(exec);
    Left->StoreFloat(exec, a / Right->ComputeFloat(exec));
});
// This form and the next two work on variants; their Perform bodies stand in the source file,
// where the variant operators are included.
CWS_OP_ASSIGN(TPlusAssignExpr, ;);
CWS_OP_ASSIGN(TMinusAssignExpr, ;);
CWS_OP_ASSIGN(TMultAssignExpr, ;);
// Builds the whole joined string and stores it back. This serves string targets that Simplify does
// not turn into an append, that is, neither string variables nor fields.
CWS_OP_ASSIGN(TPlusAssignStrExpr, {
    auto a = Left->ComputeText(exec);
    Left->StoreText(exec, a + Right->ComputeText(exec));
});

#undef CWS_OP_ASSIGN

// x := x + n, x += n and Inc(x, n) on an integer variable, in place.
class TIncIntVarExpr final : public TAssignExpr {
public:
    using TAssignExpr::TAssignExpr;
    // The step is computed before AddToInt reads the target, the reverse of the order in a plain x
    // := x + n.
    void Perform(TcwsExecution& exec) override { Left->AddToInt(exec, Right->ComputeInt(exec)); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TIncIntVarExpr"; }
};

// The subtracting twin of the increment, also done through AddToInt so that targets need just one
// in-place operation.
class TDecIntVarExpr final : public TAssignExpr {
public:
    using TAssignExpr::TAssignExpr;
    // Negated as unsigned, so a step of 5 adds -5, and the smallest int64, which has no positive
    // counterpart, wraps to itself and still gives the right wrapped result.
    void Perform(TcwsExecution& exec) override { Left->AddToInt(exec, int64_t(0 - uint64_t(Right->ComputeInt(exec)))); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TDecIntVarExpr"; }
};

// An increment whose step is known at compile time; Perform uses Delta and leaves Right
// unevaluated.
class TIncIntVarWithConstExpr final : public TAssignExpr {
public:
    TIncIntVarWithConstExpr(const TScriptPos& pos, TDataExpr* left, TTypedExpr* right, int64_t delta)
        : TAssignExpr(pos, left, right), Delta(delta) {}
    void Perform(TcwsExecution& exec) override { Left->AddToInt(exec, Delta); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TIncIntVarWithConstExpr"; }
    int64_t Delta;
};

// s := s + x and s += x on a string variable: appended in place.
class TAppendStringVarExpr final : public TAssignExpr {
public:
    // Accepting only a TStrVarExpr lets Perform cast Left back without a check.
    TAppendStringVarExpr(const TScriptPos& pos, TStrVarExpr* left, TTypedExpr* right) : TAssignExpr(pos, left, right) {}
    void Perform(TcwsExecution& exec) override;
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAppendStringVarExpr"; }
};

// Appends text fixed at compile time. The view passed on points into Text, which lives as long as
// the node.
class TAppendConstStringVarExpr final : public TAssignExpr {
public:
    TAppendConstStringVarExpr(const TScriptPos& pos, TStrVarExpr* left, TTypedExpr* right, UnicodeString text)
        : TAssignExpr(pos, left, right), Text(std::move(text)) {}
    void Perform(TcwsExecution& exec) override { static_cast<TStrVarExpr*>(Left)->AppendText(exec, Text.view()); }
    TExprBase* Simplify(TcwsCompilerContext&) override { return this; }
    std::u16string_view ClassName() const noexcept override { return u"TAppendConstStringVarExpr"; }
    UnicodeString Text;
};

} // namespace cws

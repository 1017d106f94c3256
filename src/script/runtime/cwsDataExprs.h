// Constants and variables: the leaves of the tree. Base-type variables read and write their stack
// cell directly; typed reads check the tag and fall back to the conversion when a host write left
// another kind in the cell.
#pragma once

#include "script/runtime/cwsDynArrayInterface.h"
#include "script/runtime/cwsExprs.h"

namespace cws {

class TDataContext;

// A literal or folded value that owns its cells. The typed subclasses below also keep the plain
// value, so their typed reads need not go through a Variant.
class TConstExpr : public TDataExpr {
public:
    // The block is filled with the value (copied, as many cells as the type has).
    TConstExpr(const TScriptPos& pos, TTypeSymbol* type, const IDataContext& value);
    // Fills exactly one cell whatever the type says, so it suits single-cell values only.
    TConstExpr(const TScriptPos& pos, TTypeSymbol* type, const Variant& value);
    ~TConstExpr() override;

    bool IsFoldable() const override { return true; }
    bool CanStore() const override { return false; }
    bool DenotesSame(const TDataExpr* other) const override;
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TConstExpr"; }
    // The first cell, for compile-time rewrites that need the value without an execution.
    Variant FirstCell() const;

protected:
    // Filled once in the constructor; LocateData shares this same block with its callers.
    Ref<TDataContext> data_;
};

// The value lives twice, in the inherited block and in Value. Both are set from the same argument
// and Value is const, so the typed reads and the block agree.
class TConstIntExpr final : public TConstExpr {
public:
    TConstIntExpr(const TScriptPos& pos, TTypeSymbol* type, int64_t value)
        : TConstExpr(pos, type, Variant(value)), Value(value) {}
    int64_t ComputeInt(TcwsExecution&) override { return Value; }
    // Integers beyond 2^53 in magnitude may be rounded here, as a double has 53 bits of precision.
    double ComputeFloat(TcwsExecution&) override { return double(Value); }
    Variant ComputeVariant(TcwsExecution&) override { return Variant(Value); }
    std::u16string_view ClassName() const noexcept override { return u"TConstIntExpr"; }
    const int64_t Value;
};

// Overrides only the float and Variant reads; the other typed reads are the inherited ones.
class TConstFloatExpr final : public TConstExpr {
public:
    TConstFloatExpr(const TScriptPos& pos, TTypeSymbol* type, double value)
        : TConstExpr(pos, type, Variant(value)), Value(value) {}
    double ComputeFloat(TcwsExecution&) override { return Value; }
    Variant ComputeVariant(TcwsExecution&) override { return Variant(Value); }
    std::u16string_view ClassName() const noexcept override { return u"TConstFloatExpr"; }
    const double Value;
};

// Value and the block are built from the same string, so ComputeText can answer without converting
// a Variant.
class TConstStringExpr final : public TConstExpr {
public:
    TConstStringExpr(const TScriptPos& pos, TTypeSymbol* type, const UnicodeString& value)
        : TConstExpr(pos, type, Variant(value)), Value(value) {}
    UnicodeString ComputeText(TcwsExecution&) override { return Value; }
    Variant ComputeVariant(TcwsExecution&) override { return Variant(Value); }
    std::u16string_view ClassName() const noexcept override { return u"TConstStringExpr"; }
    const UnicodeString Value;
};

class TConstBooleanExpr final : public TConstExpr {
public:
    TConstBooleanExpr(const TScriptPos& pos, TTypeSymbol* type, bool value)
        : TConstExpr(pos, type, Variant(value)), Value(value) {}
    bool ComputeBool(TcwsExecution&) override { return Value; }
    // A Boolean read as an integer gives exactly 1 or 0, matching TBoolVarExpr.
    int64_t ComputeInt(TcwsExecution&) override { return Value ? 1 : 0; }
    Variant ComputeVariant(TcwsExecution&) override { return Variant(Value); }
    std::u16string_view ClassName() const noexcept override { return u"TConstBooleanExpr"; }
    const bool Value;
};

// Holds a null interface in its cell, so nil reads as 0, as a null interface or as a Variant with
// an interface payload.
class TConstNilExpr final : public TConstExpr {
public:
    TConstNilExpr(const TScriptPos& pos, TTypeSymbol* type)
        : TConstExpr(pos, type, Variant(static_cast<IInterface*>(nullptr))) {}
    int64_t ComputeInt(TcwsExecution&) override { return 0; }
    Variant ComputeVariant(TcwsExecution&) override { return Variant(static_cast<IInterface*>(nullptr)); }
    Ref<IInterface> ComputeIntf(TcwsExecution&) override { return nullptr; }
    std::u16string_view ClassName() const noexcept override { return u"TConstNilExpr"; }
};

// A local or global variable, addressed relative to the current frame base.
class TVarExpr : public TDataExpr {
public:
    // The symbol must not be null: its type and frame offset are read here, once, so the offset
    // has to be final before the node is built.
    TVarExpr(const TScriptPos& pos, TDataSymbol* symbol);
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    // Calls the virtual LocateData, so a subclass that overrides LocateData changes this one too.
    Ref<IDataContext> LocateDataFollowing(TcwsExecution& exec) override;
    TDataSymbol* VariableSymbol() const override { return Symbol; }
    bool UsesSymbol(const TDataSymbol* symbol) const override { return symbol == Symbol; }
    // Compares the symbol and the exact class, so a TVarExpr and a TVarParentExpr on one symbol
    // are not the same.
    bool DenotesSame(const TDataExpr* other) const override;
    bool CanStore() const override;
    std::u16string_view ClassName() const noexcept override { return u"TVarExpr"; }

    // The absolute index of the variable's first cell.
    virtual int32_t CellIndex(TcwsExecution& exec) const {
        // With a frame base of 100 and an offset of 3 the cell is 103. The result holds only while
        // this frame is current, so it is computed on each access and not kept.
        return exec.Stack().BaseIndexOfFrame() + StackAddr;
    }
    // Turns the borrowed pointer into a counted reference, for callers that run other code while
    // they use the array.
    Ref<IScriptDynArray> ComputeDynArray(TcwsExecution& exec) override { return Ref<IScriptDynArray>(BorrowDynArray(exec)); }
    // The dynamic array the cell holds, without a reference: valid while the cell keeps it.
    IScriptDynArray* BorrowDynArray(TcwsExecution& exec) const {
        const Variant& cell = exec.Stack().Cell(CellIndex(exec));
        // The payload is read as an interface only when the tag says it is one; an empty cell,
        // another kind or a null interface gives null.
        IInterface* held = cell.tag() == varUnknown ? cell.interfacePayload() : nullptr;
        return held ? held->DynArray() : nullptr;
    }

    // Offset from the frame base, not an absolute index; TVarParentExpr adds it to the base of
    // another level.
    int32_t StackAddr;
    // Serves as the variable's identity in DenotesSame and UsesSymbol, and decides in CanStore
    // whether writes are accepted.
    TDataSymbol* Symbol;
};

// Variables whose value fits one cell. Loads and stores go straight to that cell without making a
// data context, and the subclasses narrow this to one kind so that stores keep the cell in that
// kind.
class TBaseTypeVarExpr : public TVarExpr {
public:
    using TVarExpr::TVarExpr;
    Variant ComputeVariant(TcwsExecution& exec) override { return exec.Stack().Cell(CellIndex(exec)); }
    // Stores the Variant with whatever tag it carries; the typed subclasses override this to
    // convert first.
    void StoreVariant(TcwsExecution& exec, const Variant& value) override { exec.Stack().Cell(CellIndex(exec)) = value; }
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override;
    std::u16string_view ClassName() const noexcept override { return u"TBaseTypeVarExpr"; }
};

// Integer variable. Its stores all end in StoreInt or AddToInt, which leave an integer in the
// cell.
class TIntVarExpr final : public TBaseTypeVarExpr {
public:
    using TBaseTypeVarExpr::TBaseTypeVarExpr;
    int64_t ComputeInt(TcwsExecution& exec) override { return exec.Stack().ReadInteger(CellIndex(exec)); }
    // Reads as an integer first, so a cell that holds some other kind passes through the integer
    // conversion before it becomes a double.
    double ComputeFloat(TcwsExecution& exec) override { return double(ComputeInt(exec)); }
    void StoreInt(TcwsExecution& exec, int64_t value) override { exec.Stack().WriteInteger(CellIndex(exec), value); }
    void StoreVariant(TcwsExecution& exec, const Variant& value) override { StoreInt(exec, value.toInt64()); }
    // Asks the source for an integer directly, so no Variant is made for the value.
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override { StoreInt(exec, source.ComputeInt(exec)); }
    // Adds in place, wraps on overflow and returns the new value.
    int64_t AddToInt(TcwsExecution& exec, int64_t delta) override;
    std::u16string_view ClassName() const noexcept override { return u"TIntVarExpr"; }
};

// Float variable. An integer source is asked for ComputeFloat, so the widening happens in the
// source node and the cell receives a double.
class TFloatVarExpr final : public TBaseTypeVarExpr {
public:
    using TBaseTypeVarExpr::TBaseTypeVarExpr;
    double ComputeFloat(TcwsExecution& exec) override { return exec.Stack().ReadFloat(CellIndex(exec)); }
    void StoreFloat(TcwsExecution& exec, double value) override { exec.Stack().WriteFloat(CellIndex(exec), value); }
    void StoreVariant(TcwsExecution& exec, const Variant& value) override { StoreFloat(exec, value.toFloat()); }
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override { StoreFloat(exec, source.ComputeFloat(exec)); }
    std::u16string_view ClassName() const noexcept override { return u"TFloatVarExpr"; }
};

// String variable. Besides whole-value stores it can append or replace one character inside the
// cell, which avoids building a new string for each step.
class TStrVarExpr final : public TBaseTypeVarExpr {
public:
    using TBaseTypeVarExpr::TBaseTypeVarExpr;
    UnicodeString ComputeText(TcwsExecution& exec) override { return exec.Stack().ReadString(CellIndex(exec)); }
    void StoreText(TcwsExecution& exec, const UnicodeString& value) override {
        exec.Stack().WriteString(CellIndex(exec), value);
    }
    // Converts to text before storing, so the cell is left holding a string even when the Variant
    // holds a number.
    void StoreVariant(TcwsExecution& exec, const Variant& value) override { StoreText(exec, value.toText()); }
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override { StoreText(exec, source.ComputeText(exec)); }
    // In place: the string is unshared first, so other holders keep their value.
    void AppendText(TcwsExecution& exec, std::u16string_view text);
    // False when the 1-based position is outside the string.
    bool SetChar(TcwsExecution& exec, int64_t position, char16_t c);
    std::u16string_view ClassName() const noexcept override { return u"TStrVarExpr"; }
};

// Boolean variable. Stores convert to Boolean first, and an integer read gives 1 or 0.
class TBoolVarExpr final : public TBaseTypeVarExpr {
public:
    using TBaseTypeVarExpr::TBaseTypeVarExpr;
    bool ComputeBool(TcwsExecution& exec) override { return exec.Stack().ReadBoolean(CellIndex(exec)); }
    int64_t ComputeInt(TcwsExecution& exec) override { return ComputeBool(exec) ? 1 : 0; }
    void StoreBool(TcwsExecution& exec, bool value) override { exec.Stack().WriteBoolean(CellIndex(exec), value); }
    void StoreVariant(TcwsExecution& exec, const Variant& value) override { StoreBool(exec, value.toBoolean()); }
    void StoreFromNode(TcwsExecution& exec, TTypedExpr& source) override { StoreBool(exec, source.ComputeBool(exec)); }
    std::u16string_view ClassName() const noexcept override { return u"TBoolVarExpr"; }
};

// A variable of an enclosing routine: its frame is the innermost one entered at that level.
class TVarParentExpr final : public TVarExpr {
public:
    TVarParentExpr(const TScriptPos& pos, TDataSymbol* symbol, int32_t level) : TVarExpr(pos, symbol), Level(level) {}
    // Replaces the current frame's base with that of Level. The inherited BorrowDynArray and
    // ComputeDynArray reach their cell through this call, so they work for outer variables without
    // overrides.
    int32_t CellIndex(TcwsExecution& exec) const override { return exec.Stack().LevelBase(Level) + StackAddr; }
    // Needed beside CellIndex because the inherited version passes StackAddr to the stack directly
    // and would view the current frame.
    Ref<IDataContext> LocateData(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TVarParentExpr"; }
    // Nesting level of the routine that owns the variable; the stack maps it to a frame base at
    // run time, so recursion is followed.
    int32_t Level;
};

} // namespace cws

/*
 * Evaluates set expressions on 64-bit words, one per integer cell. A value becomes a word index
 * and a bit mask relative to the set's first ordinal, and literals, membership tests, Include and
 * Exclude share that mapping. Nodes that make a new set read their operands first, then overwrite
 * their temporary and return its data context. Comparisons and membership tests only read, while
 * Include and Exclude change the set in place.
 */
#include "script/runtime/cwsSetExprs.h"

#include "script/symbols/cwsTypeSymbols.h"

namespace cws {

namespace {

// The word and bit of a value, or false when the set's range does not hold it.
bool locate(const TSetOfSymbol& type, int64_t value, int64_t& word, uint64_t& bit) {
    // The subtraction is unsigned so that far-apart values cannot cause signed overflow. With
    // FirstOrdinal 10 and OrdinalCount 100, value 75 has offset 65, giving word 1 and bit 2; value
    // 9 wraps to a huge offset and is rejected, as is 110 with offset 100.
    const uint64_t offset = uint64_t(value) - uint64_t(type.FirstOrdinal);
    if (value < type.FirstOrdinal || offset >= uint64_t(type.OrdinalCount)) return false;
    word = int64_t(offset / 64);
    bit = uint64_t(1) << (offset % 64);
    return true;
}

uint64_t wordAt(const IDataContext& data, int64_t index) { return uint64_t(data.ReadInteger(index)); }

} // namespace

TSetOfLiteralExpr::TSetOfLiteralExpr(const TScriptPos& pos, TSetOfSymbol* type, std::vector<TTypedExpr*> elements,
                                     TDataExpr* temporary)
    : TDataExpr(pos, type), Elements(std::move(elements)), Temporary(temporary) {}

Ref<IDataContext> TSetOfLiteralExpr::LocateData(TcwsExecution& exec) {
    auto* type = static_cast<TSetOfSymbol*>(Typ);
    // The elements are read first: one of them may read the temporary of an enclosing literal.
    std::vector<int64_t> values;
    values.reserve(Elements.size());
    for (TTypedExpr* element : Elements) values.push_back(element->ComputeInt(exec));
    Ref<IDataContext> data = Temporary->LocateData(exec);
    // The temporary may still hold the bits of an earlier evaluation, and the loop below only adds
    // bits, so every cell has to be emptied first.
    for (int32_t i = 0; i < type->CellCount; ++i) data->WriteInteger(i, 0);
    for (int64_t value : values) {
        int64_t word;
        uint64_t bit;
        // OR makes a repeated element harmless. On failure locate leaves word and bit unset, so
        // they may be used only after it returns true.
        if (locate(*type, value, word, bit)) data->WriteInteger(word, int64_t(wordAt(*data, word) | bit));
    }
    return data;
}

TConvIntegerToSetOfExpr::TConvIntegerToSetOfExpr(const TScriptPos& pos, TSetOfSymbol* type, TTypedExpr* value,
                                                 TDataExpr* temporary)
    : TDataExpr(pos, type), Value(value), Temporary(temporary) {}

Ref<IDataContext> TConvIntegerToSetOfExpr::LocateData(TcwsExecution& exec) {
    auto* type = static_cast<TSetOfSymbol*>(Typ);
    uint64_t bits = uint64_t(Value->ComputeInt(exec));
    // Drops bits beyond the set's range: an OrdinalCount of 10 gives the mask 1023. The test is
    // needed because shifting a 64-bit value by 64 is undefined; from 64 elements up all bits are
    // kept.
    if (type->OrdinalCount < 64) bits &= (uint64_t(1) << type->OrdinalCount) - 1;
    Ref<IDataContext> data = Temporary->LocateData(exec);
    data->WriteInteger(0, int64_t(bits));
    for (int32_t i = 1; i < type->CellCount; ++i) data->WriteInteger(i, 0);
    return data;
}

TSetOfOperationExpr::TSetOfOperationExpr(const TScriptPos& pos, TSetOfSymbol* type, TSetOperation op, TDataExpr* left,
                                         TDataExpr* right, TDataExpr* temporary)
    : TDataExpr(pos, type), Op(op), Left(left), Right(right), Temporary(temporary) {}

std::u16string_view TSetOfOperationExpr::ClassName() const noexcept {
    switch (Op) {
    case TSetOperation::soAdd: return u"TSetOfAddExpr";
    case TSetOperation::soSub: return u"TSetOfSubExpr";
    case TSetOperation::soMult: return u"TSetOfMultExpr";
    }
    return u"TSetOfAddExpr";
}

Ref<IDataContext> TSetOfOperationExpr::LocateData(TcwsExecution& exec) {
    const int32_t cells = Typ->CellCount;
    // Both operands are copied out before the temporary is located and written, so an operand that
    // lives in the same cells is still read whole.
    std::vector<uint64_t> left(static_cast<size_t>(cells)), right(static_cast<size_t>(cells));
    {
        Ref<IDataContext> a = Left->LocateData(exec);
        for (int32_t i = 0; i < cells; ++i) left[size_t(i)] = wordAt(*a, i);
    }
    {
        Ref<IDataContext> b = Right->LocateData(exec);
        for (int32_t i = 0; i < cells; ++i) right[size_t(i)] = wordAt(*b, i);
    }
    Ref<IDataContext> data = Temporary->LocateData(exec);
    for (int32_t i = 0; i < cells; ++i) {
        const uint64_t a = left[size_t(i)], b = right[size_t(i)];
        // With left 6 (binary 110) and right 3 (binary 011), soAdd gives 7, soSub gives 4 and
        // soMult gives 2.
        const uint64_t r = Op == TSetOperation::soAdd ? (a | b) : Op == TSetOperation::soSub ? (a & ~b) : (a & b);
        data->WriteInteger(i, int64_t(r));
    }
    return data;
}

bool TSetOfInExpr::ComputeBool(TcwsExecution& exec) {
    int64_t word;
    uint64_t bit;
    // The value is computed first; when it lies outside the range the answer is false and the set
    // expression is not evaluated at all.
    if (!locate(*SetType, Value->ComputeInt(exec), word, bit)) return false;
    return (wordAt(*Set->LocateData(exec), word) & bit) != 0;
}

std::u16string_view TSetOfCompareExpr::ClassName() const noexcept {
    return Comparison == TSetComparison::scEqual || Comparison == TSetComparison::scNotEqual ? u"TSetOfEqualExpr"
                                                                                               : u"TSetOfLeftContainedInRightExpr";
}

bool TSetOfCompareExpr::ComputeBool(TcwsExecution& exec) {
    Ref<IDataContext> a = Left->LocateData(exec);
    Ref<IDataContext> b = Right->LocateData(exec);
    // Starts true and stops at the first cell that fails. scNotEqual is computed as equality and
    // inverted only at the end, since one differing cell settles it.
    bool result = true;
    for (int32_t i = 0; i < Cells && result; ++i) {
        const uint64_t x = wordAt(*a, i), y = wordAt(*b, i);
        switch (Comparison) {
        case TSetComparison::scEqual:
        case TSetComparison::scNotEqual: result = x == y; break;
        // Left is contained when masking it with right loses nothing: x = 2 and y = 6 give 2,
        // which is x, so it holds; x = 3 and y = 6 also give 2, so it fails.
        case TSetComparison::scLeftInRight: result = (x & y) == x; break;
        case TSetComparison::scRightInLeft: result = (x & y) == y; break;
        }
    }
    return Comparison == TSetComparison::scNotEqual ? !result : result;
}

void TSetOfIncludeExpr::Perform(TcwsExecution& exec) {
    int64_t word;
    uint64_t bit;
    // As with the membership test, an out-of-range value returns before the set is located, so
    // side effects of the set expression do not happen.
    if (!locate(*SetType, Value->ComputeInt(exec), word, bit)) return;
    Ref<IDataContext> data = Set->LocateData(exec);
    const uint64_t current = wordAt(*data, word);
    data->WriteInteger(word, int64_t(Include ? (current | bit) : (current & ~bit)));
}

} // namespace cws

/*
 * Evaluates the script string routines that take or return arrays. Each class reads its arguments
 * by position from TExprBaseListExec, computes in one DoEval method and keeps no fields between
 * calls. The classes sit in an unnamed namespace, so the Make functions at the end are the only
 * way to reach them; the string function registration hands those to the built-in table. Offsets
 * here are zero-based and count UTF-16 units.
 */
#include "script/lib/cwsStringArrayFunctions.h"

#include <vector>

#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDynArrays.h"
#include "script/runtime/cwsOpenArrayExprs.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"

namespace cws {

namespace {

// The values of an `array of const` argument. Only a literal or an open-array parameter can stand
// there; anything else would need the values of a data structure the call does not know.
std::vector<Variant> openArrayValues(const TExprBaseListExec& args, size_t index) {
    TTypedExpr* arg = args.Expr(index);
    std::vector<Variant> values;
    if (auto* literal = dynamic_cast<TArrayConstantExpr*>(arg)) {
        values.reserve(literal->Elements.size());
        // Elements are evaluated here, left to right, at the moment of the call.
        for (TTypedExpr* element : literal->Elements) values.push_back(element->ComputeVariant(args.Exec));
        return values;
    }
    auto* data = dynamic_cast<TDataExpr*>(arg);
    // Both tests are needed: the argument must be data that can be located, and its type must be
    // an open array, since the length and cells are read from that data below.
    if (!data || !dynamic_cast<TOpenArraySymbol*>(data->Typ)) throw Exception(u"Constant expression or open array expected");
    Ref<IDataContext> cells = data->LocateData(args.Exec);
    const int64_t count = OpenArrayLength(*cells);
    values.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) values.push_back(cells->ReadVariant(i));
    return values;
}

class TFormatFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString format = args.AsString(0);
        const std::vector<Variant> values = openArrayValues(args, 1);
        return Format(format.view(), values);
    }
};

// Pairs of name and value; the first pair whose name is the text between the markers wins.
class TStrReplaceMacrosFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const Ref<IScriptDynArray> macros = args.AsDynArray(1);
        const UnicodeString start = args.AsString(2);
        UnicodeString stop = args.AsString(3);
        const int32_t count = macros ? macros->ArrayLength() : 0;
        // Keeps i + 1 in valueIndexOf inside the array. It runs before the empty-marker return, so
        // an odd array raises even when nothing would be replaced.
        if (count % 2 != 0) throw Exception(u"Macros array must hold pairs of name and value");
        // An empty marker would match at every position.
        if (start.isEmpty()) return text;
        // One marker may both open and close, as in %name%.
        if (stop.isEmpty()) stop = start;

        const std::u16string_view s = text.view();
        UnicodeString out;
        size_t at = 0;
        while (true) {
            const size_t open = s.find(start.view(), at);
            if (open == std::u16string_view::npos) break;
            const size_t nameStart = open + start.length();
            const size_t close = s.find(stop.view(), nameStart);
            if (close == std::u16string_view::npos) break;
            const int32_t value = valueIndexOf(*macros, count, s.substr(nameStart, close - nameStart));
            if (value >= 0) {
                out.append(s.substr(at, open - at));
                // The value goes straight to the output and scanning resumes after the closing
                // marker, so markers inside a value are not expanded.
                out += macros->AsString(value);
                at = close + stop.length();
            } else {
                // An unknown name is copied without its closing marker, which may open the next
                // macro. With % for both markers and only b known, "%a%b%" gives "%a" followed by
                // the value of b.
                out.append(s.substr(at, close - at));
                at = close;
            }
        }
        out.append(s.substr(at));
        return out;
    }

private:
    static int32_t valueIndexOf(const IScriptDynArray& macros, int32_t count, std::u16string_view name) {
        for (int32_t i = 0; i < count; i += 2)
            if (macros.AsString(i).view() == name) return i + 1;
        // Found indexes are at least 1, so -1 cannot be confused with one.
        return -1;
    }
};

// Yields one piece more than there are delimiters, keeping empty ones: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty piece.
class TStrSplitFunc final : public TInternalMagicDynArrayFunction {
public:
    Ref<IScriptDynArray> DoEvalAsDynArray(const TExprBaseListExec& args) override {
        const UnicodeString text = args.AsString(0);
        const UnicodeString delimiter = args.AsString(1);
        Ref<IScriptDynArray> result = NewDynamicArray(args.ResultElementType());
        const std::u16string_view s = text.view();
        if (delimiter.isEmpty()) {
            // Without a delimiter each UTF-16 unit becomes an element, so a surrogate pair fills
            // two and an empty text gives an empty array.
            result->SetArrayLength(int64_t(s.size()));
            for (size_t i = 0; i < s.size(); ++i) result->SetAsString(int64_t(i), UnicodeString(s.substr(i, 1)));
            return result;
        }
        const std::u16string_view d = delimiter.view();
        // Counting first sizes the array once.
        int64_t pieces = 1;
        // Steps over whole delimiters exactly as the cutting loop does; the two must agree,
        // because that loop does not test for a failed find.
        for (size_t at = s.find(d); at != std::u16string_view::npos; at = s.find(d, at + d.size())) ++pieces;
        result->SetArrayLength(pieces);
        size_t from = 0;
        for (int64_t i = 0; i + 1 < pieces; ++i) {
            const size_t at = s.find(d, from);
            result->SetAsString(i, UnicodeString(s.substr(from, at - from)));
            from = at + d.size();
        }
        result->SetAsString(pieces - 1, UnicodeString(s.substr(from)));
        return result;
    }
};

class TStrJoinFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const Ref<IScriptDynArray> strings = args.AsDynArray(0);
        const UnicodeString delimiter = args.AsString(1);
        // A null array joins to an empty string.
        const int32_t count = strings ? strings->ArrayLength() : 0;
        UnicodeString out;
        for (int32_t i = 0; i < count; ++i) {
            if (i > 0) out += delimiter;
            out += strings->AsString(i);
        }
        return out;
    }
};

// Compacts the array in place and returns the same reference, so other holders of that array see
// the change.
class TStrArrayPackFunc final : public TInternalMagicDynArrayFunction {
public:
    Ref<IScriptDynArray> DoEvalAsDynArray(const TExprBaseListExec& args) override {
        Ref<IScriptDynArray> strings = args.AsDynArray(0);
        if (!strings) return strings;
        const int32_t count = strings->ArrayLength();
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i) {
            UnicodeString item = strings->AsString(i);
            if (item.isEmpty()) continue;
            // kept never passes i, so a write lands only on a slot already read. For "a", "", "b"
            // the "b" moves to slot 1 and the length becomes 2.
            if (kept != i) strings->SetAsString(kept, item);
            ++kept;
        }
        strings->SetArrayLength(kept);
        return strings;
    }
};

} // namespace

Ref<TInternalMagicFunction> MakeFormatFunction() { return makeRef<TFormatFunc>(); }
Ref<TInternalMagicFunction> MakeStrReplaceMacrosFunction() { return makeRef<TStrReplaceMacrosFunc>(); }
Ref<TInternalMagicFunction> MakeStrSplitFunction() { return makeRef<TStrSplitFunc>(); }
Ref<TInternalMagicFunction> MakeStrJoinFunction() { return makeRef<TStrJoinFunc>(); }
Ref<TInternalMagicFunction> MakeStrArrayPackFunction() { return makeRef<TStrArrayPackFunc>(); }

} // namespace cws

#include "script/lib/cwsStringFunctions.h"

#include "script/lib/cwsFunctions.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// Chr(i): the character of a Unicode code point, a surrogate pair above the basic plane.
class TChrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const int64_t code = args.AsInteger(0);
        if (code < 0 || code > 0x10FFFF) {
            const Variant formatArgs[] = {Variant(code)};
            throw Exception(Format(u"Invalid codepoint: %d", formatArgs));
        }
        if (code < 0x10000) return single(char16_t(code));
        const int64_t rest = code - 0x10000;
        const char16_t pair[2] = {char16_t(0xD800 + (rest >> 10)), char16_t(0xDC00 + (rest & 0x3FF))};
        return UnicodeString(std::u16string_view(pair, 2));
    }

private:
    static UnicodeString single(char16_t c) { return UnicodeString(std::u16string_view(&c, 1)); }
};

} // namespace

void RegisterStringFunctions() {
    DeclareBuiltin(&MagicFunction<TChrFunc>, u"Chr", {u"i", u"Integer"}, u"String", bfPure);
}

} // namespace cws

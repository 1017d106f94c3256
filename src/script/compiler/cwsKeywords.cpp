/*
 * Maps the text of a finished token to its token type, through two lookup tables that are built
 * from TokenSpelling on first use and then only read. Words go through buckets keyed by length and
 * first letter, filled from the reserved and the contextual list alike; symbols go through lists
 * keyed by first character. Only the reserved list feeds ReservedWords, so a contextual word is
 * recognised as a keyword without being in that set.
 */
#include "script/compiler/cwsKeywords.h"

#include <array>
#include <string>
#include <vector>

namespace cws {

namespace {

constexpr TTokenType kReserved[] = {
    ttVAR, ttCONST, ttRESOURCESTRING, ttTYPE, ttRECORD, ttARRAY, ttOF, ttTRY, ttEXCEPT, ttRAISE, ttFINALLY,
    ttPROPERTY, ttFUNCTION, ttPROCEDURE, ttCONSTRUCTOR, ttDESTRUCTOR, ttOPERATOR, ttCLASS, ttNIL, ttIS, ttAS,
    ttOBJECT, ttREINTRODUCE, ttINHERITED, ttNEW, ttOVERLOAD, ttIN, ttINTERFACE, ttIMPLEMENTATION,
    ttINITIALIZATION, ttFINALIZATION, ttBEGIN, ttEND, ttBREAK, ttCONTINUE, ttEXIT, ttIF, ttTHEN, ttELSE,
    ttWHILE, ttREPEAT, ttUNTIL, ttFOR, ttDOWNTO, ttDO, ttCASE, ttTRUE, ttFALSE, ttAND, ttOR, ttXOR, ttDIV,
    ttMOD, ttNOT, ttSHL, ttSHR, ttSAR, ttIMPLIES, ttUSES, ttUNIT,
};
static_assert(std::size(kReserved) == 60);

constexpr TTokenType kContextual[] = {
    ttLAZY, ttSET, ttENUM, ttFLAGS, ttON, ttREAD, ttWRITE, ttDESCRIPTION, ttMETHOD, ttLAMBDA, ttASYNC, ttAWAIT,
    ttIMPLEMENTS, ttINDEX, ttVIRTUAL, ttOVERRIDE, ttFINAL, ttABSTRACT, ttSEALED, ttSTATIC, ttPARTIAL,
    ttDEPRECATED, ttEXTERNAL, ttREADONLY, ttEXPORT, ttFORWARD, ttINLINE, ttEMPTY, ttENSURE, ttREQUIRE,
    ttINVARIANTS, ttOLD, ttHELPER, ttSTRICT, ttASM, ttWITH, ttTO, ttIMPLICIT, ttDEFAULT, ttNAMESPACE,
    ttPRIVATE, ttPROTECTED, ttPUBLIC, ttPUBLISHED, ttPROGRAM, ttLIBRARY, ttREGISTER, ttPASCAL, ttCDECL,
    ttSAFECALL, ttSTDCALL, ttREFERENCE,
};
static_assert(std::size(kContextual) == 52);

// KeywordTokenType rejects lengths outside this range before it reads text[0] or picks a bucket.
// kMaxWord also sizes the table, so a longer keyword needs it raised first.
constexpr size_t kMinWord = 2, kMaxWord = 14;

struct Keyword {
    std::u16string upper;
    TTokenType type;
};

// Buckets by length and first letter (A..X): only same-length candidates are compared.
struct KeywordTable {
    // The 24 columns cover A to X, so a keyword starting with Y or Z would need more columns and a
    // wider check in KeywordTokenType. The text "then" is looked up in buckets[4][19].
    std::array<std::array<std::vector<Keyword>, 24>, kMaxWord + 1> buckets;

    KeywordTable() {
        auto add = [&](TTokenType t) {
            std::u16string upper(TokenSpelling(t));
            for (char16_t& c : upper)
                if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
            buckets[upper.size()][size_t(upper[0] - u'A')].push_back({upper, t});
        };
        for (TTokenType t : kReserved) add(t);
        for (TTokenType t : kContextual) add(t);
    }
};

const KeywordTable& keywordTable() {
    static const KeywordTable table;
    return table;
}

struct SymbolEntry {
    // Only a view, so the text behind TokenSpelling has to outlive the table; Keyword holds its
    // own copy instead.
    std::u16string_view spelling;
    TTokenType type;
};

} // namespace

TTokenType SymbolTokenType(std::u16string_view text) noexcept {
    // Symbols grouped by their first character, which is always ASCII.
    static const std::array<std::vector<SymbolEntry>, 128> byFirst = [] {
        std::array<std::vector<SymbolEntry>, 128> a;
        auto add = [&](TTokenType t) {
            std::u16string_view spelling = TokenSpelling(t);
            a[spelling[0]].push_back({spelling, t});
        };
        add(ttDOT);
        add(ttDOTDOT);
        // Relies on the declaration order of the token types: everything from ttPLUS to ttCRIGHT
        // is taken as a symbol except these two, which the keyword lists hold.
        for (int t = ttPLUS; t <= ttCRIGHT; ++t)
            if (t != ttIMPLIES && t != ttIMPLICIT) add(TTokenType(t));
        return a;
    }();
    if (text.empty() || text[0] >= 128) return ttNone;
    for (const SymbolEntry& e : byFirst[text[0]])
        if (e.spelling == text) return e.type;
    return ttNone;
}

bool IsWordStart(char16_t c) noexcept {
    // Digits count as well; from 128 up only 0xA0, the no-break space, does not.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= u'0' && c <= u'9') ||
           (c >= 128 && c != 0xA0);
}

TTokenType KeywordTokenType(std::u16string_view text, bool lowerOnly) noexcept {
    if (text.size() < kMinWord || text.size() > kMaxWord) return ttNone;
    char16_t first = text[0];
    if (first >= u'a' && first <= u'z') first = char16_t(first - 32);
    if (first < u'A' || first > u'X') return ttNone;
    for (const Keyword& k : keywordTable().buckets[text.size()][size_t(first - u'A')]) {
        bool match = true;
        for (size_t i = 0; i < text.size() && match; ++i) {
            char16_t c = text[i];
            if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
            else if (lowerOnly && i > 0 && c >= u'A' && c <= u'Z') match = false;
            match = match && c == k.upper[i];
        }
        if (match) return k.type;
    }
    return ttNone;
}

const TTokenTypes& ReservedWords() noexcept {
    static const TTokenTypes set = [] {
        TTokenTypes s;
        for (TTokenType t : kReserved) s.Include(t);
        return s;
    }();
    return set;
}


} // namespace cws

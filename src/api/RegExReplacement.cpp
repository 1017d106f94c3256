/*
 * Walks the replacement text once, left to right, and appends the expansion for one match to the
 * caller's string. Run hands a $ or backslash that has a following character to dollar or
 * backslash, which share the number and symbol forms through common. A recognised sequence ends in
 * emit, which appends its text and moves the position past it; an unrecognised one returns false
 * with the position unchanged, so Run copies its first character as plain text. Inserted text is
 * not scanned again, so a $1 inside a captured group stays as it is.
 */
#include "api/RegExReplacement.h"

#include "script/util/cwsUnicode.h"

namespace plumet {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool startsName(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool continuesName(char16_t c) { return startsName(c) || isDigit(c); }

// Characters after which \I starts a new word.
bool endsWord(char16_t c) {
    // The apostrophe (39) is left out because titleWords handles it first. Digits, ) and / are
    // left out too, so a letter right after one stays lower case: a/b gives A/b, while a-b gives
    // A-B.
    return c <= 38 || c == 40 || (c >= 42 && c <= 46) || c == 60 || c == 63 || c == 91 || c == 123 || c == 183;
}

cws::UnicodeString titleWords(std::u16string_view text) {
    const cws::UnicodeString lower = cws::toLowerCaseInDefaultLocale(text);
    cws::UnicodeString out;
    bool wordStart = true;
    for (char16_t c : lower.view()) {
        // An apostrophe leaves wordStart as it was: don't gives Don't, and a quoted 'word' still
        // gets its capital.
        if (c == u'\'') {
            out += c;
            continue;
        }
        // Whatever starts a word uses up the capital, even a character without an upper case: 2ND
        // becomes 2nd.
        if (wordStart && !endsWord(c)) {
            out += cws::toUpperCaseInDefaultLocale(std::u16string_view(&c, 1));
            wordStart = false;
            continue;
        }
        out += c;
        wordStart = endsWord(c);
    }
    return out;
}

cws::UnicodeString firstUpper(std::u16string_view text) {
    // substr(1) on an empty view would throw, and a group that took no part arrives here empty.
    if (text.empty()) return cws::UnicodeString();
    return cws::toUpperCase(text.substr(0, 1)) + cws::toLowerCaseInDefaultLocale(text.substr(1));
}

class TExpander {
public:
    // Keeps references to the match and the output, and a view of the replacement, so all three
    // must outlive the expander.
    TExpander(std::u16string_view replacement, const TReplacementMatch& match, cws::UnicodeString& out)
        : r_(replacement), m_(match), out_(out) {}

    void Run() {
        while (at_ < r_.size()) {
            const char16_t c = r_[at_];
            // A $ or backslash at the very end introduces nothing and is copied.
            if ((c == u'$' || c == u'\\') && at_ + 1 < r_.size() && (c == u'$' ? dollar() : backslash())) continue;
            out_ += c;
            ++at_;
        }
    }

private:
    // Group 0, the whole match, is not counted. common reads Groups[0], so the span needs at least
    // that entry.
    int groupCount() const { return int(m_.Groups.size()) - 1; }

    // A number out of range and a group that took no part both give empty text, so callers need no
    // check of their own.
    std::u16string_view group(int number) const {
        if (number < 0 || number > groupCount()) return {};
        const TGroupSpan& g = m_.Groups[size_t(number)];
        return g.Set ? m_.Input.substr(g.Start, g.Length) : std::u16string_view();
    }

    // One or two digits at `from`: the second counts when the group count reaches the number.
    bool readNumber(size_t from, int& number, size_t& end) const {
        if (from >= r_.size() || !isDigit(r_[from])) return false;
        number = r_[from] - u'0';
        end = from + 1;
        // With 5 groups, $12 is group 1 followed by a plain 2; with 12 groups it is group 12. The
        // first digit is taken whatever the count, so $7 with 3 groups is consumed and inserts
        // nothing.
        if (end < r_.size() && isDigit(r_[end]) && number * 10 + (r_[end] - u'0') <= groupCount()) {
            number = number * 10 + (r_[end] - u'0');
            ++end;
        }
        return true;
    }

    bool emit(std::u16string_view text, size_t next) {
        out_ += text;
        at_ = next;
        return true;
    }

    // The sequences both forms share: a group number, &, `, ', +.
    bool common(char16_t c) {
        const TGroupSpan& whole = m_.Groups[0];
        switch (c) {
        case u'&': return emit(group(0), at_ + 2);
        case u'`': return emit(m_.Input.substr(0, whole.Start), at_ + 2);
        case u'\'': return emit(m_.Input.substr(whole.Start + whole.Length), at_ + 2);
        case u'+': {
            // Zero means that no group took part; passing it to group would insert the whole
            // match, hence the test below. With group 1 set and group 2 not, $+ gives group 1.
            int highest = 0;
            for (int n = groupCount(); n > 0; --n)
                if (m_.Groups[size_t(n)].Set) {
                    highest = n;
                    break;
                }
            return emit(highest > 0 ? group(highest) : std::u16string_view(), at_ + 2);
        }
        default: break;
        }
        int number = 0;
        size_t end = 0;
        if (readNumber(at_ + 1, number, end)) return emit(group(number), end);
        return false;
    }

    bool dollar() {
        const char16_t c = r_[at_ + 1];
        if (c == u'$') return emit(u"$", at_ + 2);
        if (c == u'_') return emit(m_.Input, at_ + 2);
        if (c == u'{') return braced();
        return common(c);
    }

    // ${digits} or ${name}.
    bool braced() {
        const size_t first = at_ + 2;
        const size_t close = r_.find(u'}', first);
        // Unclosed or empty braces stay literal; the second test also makes inside[0] valid.
        if (close == std::u16string_view::npos || close == first) return false;
        const std::u16string_view inside = r_.substr(first, close - first);
        int number = -1;
        if (isDigit(inside[0])) {
            number = 0;
            for (char16_t d : inside) {
                if (!isDigit(d)) return false;
                number = number * 10 + (d - u'0');
                // Clamping to one past the last group keeps a long digit string from overflowing
                // and still selects no group: with 3 groups, ${999} goes from 9 to 4, then from 49
                // to 4 twice, and inserts nothing.
                if (number > groupCount()) number = groupCount() + 1;
            }
        } else {
            if (!startsName(inside[0])) return false;
            for (char16_t d : inside)
                if (!continuesName(d)) return false;
            number = m_.GroupNumber ? m_.GroupNumber(inside) : -1;
            // An unknown name stays in the output as written, whereas a number that is too high is
            // removed.
            if (number < 0) return false;
        }
        return emit(group(number), close + 1);
    }

    bool backslash() {
        const char16_t c = r_[at_ + 1];
        if (c == u'\\') return emit(u"\\", at_ + 2);
        if (c == u'$') return emit(u"$", at_ + 2);
        if (c == u'g' && at_ + 2 < r_.size() && r_[at_ + 2] == u'<') return named();
        cws::UnicodeString (*convert)(std::u16string_view) = nullptr;
        switch (c) {
        case u'F': case u'f': convert = firstUpper; break;
        case u'I': case u'i': convert = titleWords; break;
        case u'L': case u'l': convert = cws::toLowerCaseInDefaultLocale; break;
        case u'U': case u'u': convert = cws::toUpperCaseInDefaultLocale; break;
        default: return common(c);
        }
        int number = 0;
        size_t end = 0;
        // The digits must follow the case letter directly: \U2 converts group 2, while \Ux is
        // copied as text.
        if (!readNumber(at_ + 2, number, end)) return false;
        // The converted string is a temporary that lives until emit has appended it.
        return emit(convert(group(number)).view(), end);
    }

    // \g<name>: removed when no group has the name.
    bool named() {
        const size_t first = at_ + 3;
        const size_t close = r_.find(u'>', first);
        if (close == std::u16string_view::npos) return false;
        // The name is looked up without a check of its characters; digits are passed on as a name
        // too, not read as a group number.
        const int number = m_.GroupNumber ? m_.GroupNumber(r_.substr(first, close - first)) : -1;
        return emit(number >= 0 ? group(number) : std::u16string_view(), close + 1);
    }

    std::u16string_view r_;
    const TReplacementMatch& m_;
    cws::UnicodeString& out_;
    // Index of the next unread code unit; only Run and emit move it.
    size_t at_ = 0;
};

} // namespace

void AppendReplacement(std::u16string_view replacement, const TReplacementMatch& match, cws::UnicodeString& out) {
    TExpander(replacement, match, out).Run();
}

} // namespace plumet

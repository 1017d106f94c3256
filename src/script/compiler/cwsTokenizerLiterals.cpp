/*
 * Computes the values of literal tokens from their source text and returns them through reference
 * parameters. The number readers skip underscores, then either convert with std::from_chars
 * (decimal, float) or build the bits by hand (hex, binary), so that full 64-bit patterns fit. The
 * two multi-line string helpers differ in where the indentation comes from: one takes the smallest
 * shared by the lines, the other takes that of the closing line and requires it on the lines
 * before.
 */
#include "script/compiler/cwsTokenizerLiterals.h"

#include <charconv>
#include <vector>

namespace cws {

namespace {

// Precondition: the text is ASCII, because each kept unit is narrowed to one byte for
// std::from_chars.
std::string withoutUnderscores(std::u16string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char16_t c : text)
        if (c != u'_') s += char(c);
    return s;
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Splits into lines that keep their LF.
std::vector<std::u16string_view> splitLines(std::u16string_view text) {
    // No view in the result is empty, so callers may use back() on each; a text ending in LF adds
    // no empty last line.
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find(u'\n', start);
        size_t end = lf == std::u16string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

} // namespace

bool DecimalLiteral(std::u16string_view buffer, int64_t& value) {
    if (!buffer.empty() && buffer.back() == u'.') buffer.remove_suffix(1);
    std::string digits = withoutUnderscores(buffer);
    if (digits.empty()) return false;
    // Overflow is reported through ec, and the ptr check rejects leftover characters: 1_000.
    // becomes 1000, while 9223372036854775808 is refused.
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return res.ec == std::errc() && res.ptr == digits.data() + digits.size();
}

bool HexLiteral(std::u16string_view buffer, int64_t& value) {
    size_t i = !buffer.empty() && buffer[0] == u'$' ? 1 : 2;
    uint64_t v = 0;
    for (; i < buffer.size(); ++i) {
        int d = hexDigit(buffer[i]);
        if (d < 0) continue;  // underscores
        // With the top nibble in use, another digit would shift bits out. Sixteen F digits still
        // pass and give -1.
        if (v > 0x0FFFFFFFFFFFFFFFull) return false;
        v = (v << 4) | unsigned(d);
    }
    value = int64_t(v);
    return true;
}

bool BinaryLiteral(std::u16string_view buffer, int64_t& value) {
    size_t i = !buffer.empty() && buffer[0] == u'%' ? 1 : 2;
    // Index of the final digit, so that underscores after it don't make a full 64-bit value look
    // too long.
    size_t last = buffer.find_last_of(u"01");
    uint64_t v = 0;
    for (; i < buffer.size(); ++i) {
        char16_t c = buffer[i];
        if (c != u'0' && c != u'1') continue;
        v = (v << 1) | unsigned(c - u'0');
        // A 64th digit may set the sign bit; anything further overflows.
        if ((v >> 63) && i != last) return false;
    }
    value = int64_t(v);
    return true;
}

bool FloatLiteral(std::u16string_view buffer, double& value) {
    std::string text = withoutUnderscores(buffer);
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // This holds for out-of-range numbers too, as from_chars still moves ptr past the whole
    // number.
    if (res.ptr != text.data() + text.size()) return false;
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to represent reads as zero; too large has no value.
        size_t e = text.find_first_of("eE");
        // The sign of the exponent tells the two cases apart: 1e-400 gives 0, 1e400 is refused.
        if (e == std::string::npos || e + 1 >= text.size() || text[e + 1] != '-') return false;
        v = 0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

bool AppendCharCode(std::u16string_view digits, bool hex, std::u16string& out) {
    uint32_t v = 0;
    size_t i = hex && !digits.empty() && digits[0] == u'$' ? 1 : 0;
    for (; i < digits.size(); ++i) {
        char16_t c = digits[i];
        if (c == u'_') continue;
        int d = hex ? hexDigit(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
        if (d < 0) return false;
        v = v * (hex ? 16 : 10) + unsigned(d);
        // Checked after each digit, which keeps v small enough that the next multiplication can't
        // overflow 32 bits.
        if (v > 0x10FFFF) return false;
    }
    if (v < 0x10000) {
        out += char16_t(v);
    } else {
        // U+1F600 leaves 0xF600 here, which gives the pair D83D DE00.
        v -= 0x10000;
        out += char16_t(0xD800 + (v >> 10));
        out += char16_t(0xDC00 + (v & 0x3FF));
    }
    return true;
}

std::u16string RemoveCommonIndentation(std::u16string_view text) {
    std::vector<std::u16string_view> lines = splitLines(text);
    size_t common = SIZE_MAX;
    for (std::u16string_view line : lines) {
        // A last line without LF has no say in the common indentation, and neither have blank
        // lines.
        if (line.back() != u'\n') continue;
        if (line.find_first_not_of(u" \r\n") == std::u16string_view::npos) continue;
        size_t blanks = line.find_first_not_of(u' ');
        if (blanks < common) common = blanks;
    }
    size_t first = 0;
    if (!lines.empty() && lines[0].back() == u'\n' && lines[0].find_first_not_of(u" \r\n") == std::u16string_view::npos)
        first = 1;
    std::u16string out;
    out.reserve(text.size());
    for (size_t k = first; k < lines.size(); ++k) {
        std::u16string_view line = lines[k];
        size_t blanks = line.find_first_not_of(u' ');
        if (blanks == std::u16string_view::npos) blanks = line.size();
        // If no line was counted, common is still SIZE_MAX and each line loses its own leading
        // spaces.
        size_t drop = blanks < common ? blanks : common;
        out.append(line.substr(drop));
    }
    return out;
}

TTripleStringResult TripleStringValue(std::u16string_view buffer, std::u16string& value) {
    // Opening: the third apostrophe, then directly a line break.
    if (buffer.size() < 4 || buffer[0] != u'\'') return TTripleStringResult::tsIncorrect;
    size_t start = 1;
    if (buffer[start] == u'\r') ++start;
    if (start < buffer.size() && buffer[start] == u'\n') ++start;
    if (start == 1) return TTripleStringResult::tsIncorrect;
    if (buffer.size() < start + 2 || buffer.substr(buffer.size() - 2) != u"''")
        return TTripleStringResult::tsIncorrect;
    std::u16string_view content = buffer.substr(start, buffer.size() - 2 - start);

    // Closing: alone on its line, after blanks and tabs only, which are the indentation.
    size_t lastBreak = content.find_last_of(u'\n');
    std::u16string_view closingLine = lastBreak == std::u16string_view::npos ? content : content.substr(lastBreak + 1);
    if (closingLine.find_first_not_of(u" \t") != std::u16string_view::npos) return TTripleStringResult::tsIncorrect;
    std::u16string_view indentation = closingLine;
    value.clear();
    if (lastBreak == std::u16string_view::npos) return TTripleStringResult::tsOk;

    // The line break before the closing line is not part of the value.
    std::u16string_view body = content.substr(0, lastBreak);
    if (!body.empty() && body.back() == u'\r') body.remove_suffix(1);
    size_t pos = 0;
    for (;;) {
        size_t lf = body.find(u'\n', pos);
        std::u16string_view line = body.substr(pos, lf == std::u16string_view::npos ? std::u16string_view::npos : lf - pos);
        // Empty lines need no indentation. A CR left from a CRLF pair counts as empty and stays in
        // the value.
        bool empty = line.empty() || line == u"\r";
        if (!empty) {
            // With two blanks before the closing apostrophes, a line of four blanks and x yields
            // two blanks and x, while a line with one blank fails. On failure value holds the
            // lines read so far.
            if (line.substr(0, indentation.size()) != indentation) return TTripleStringResult::tsBadIndentation;
            line.remove_prefix(indentation.size());
        }
        value.append(line);
        if (lf == std::u16string_view::npos) break;
        value += u'\n';
        pos = lf + 1;
    }
    return TTripleStringResult::tsOk;
}

} // namespace cws

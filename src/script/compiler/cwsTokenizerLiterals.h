// Values of literal tokens, computed from the tokenizer's buffer text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cws {

// Each answers false when the text does not give a value (overflow, a code point out of range).
bool DecimalLiteral(std::u16string_view buffer, int64_t& value);
bool HexLiteral(std::u16string_view buffer, int64_t& value);
bool BinaryLiteral(std::u16string_view buffer, int64_t& value);
bool FloatLiteral(std::u16string_view buffer, double& value);
// Appends the character (one code unit, or a surrogate pair above U+FFFF).
bool AppendCharCode(std::u16string_view digits, bool hex, std::u16string& out);

// The content of a #'...' string with the indentation common to its lines removed.
std::u16string RemoveCommonIndentation(std::u16string_view text);

enum class TTripleStringResult : uint8_t { tsOk, tsIncorrect, tsBadIndentation };
// buffer: the apostrophe before the opening line break, the content, and the two closing
// apostrophes stored before the last one.
TTripleStringResult TripleStringValue(std::u16string_view buffer, std::u16string& value);

} // namespace cws

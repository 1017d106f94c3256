// Text file contents: bytes to text and back. A byte-order mark selects the encoding; without one
// the bytes are UTF-8. Nothing is dropped silently: bytes that are not text raise EConvertError.
#pragma once

#include <string>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace cws {

// UTF-8 (EF BB BF), UTF-16 little-endian (FF FE) or big-endian (FE FF) by mark, which is skipped;
// UTF-8 without one. Invalid UTF-8 raises EConvertError naming the offset within bytes (the mark
// counted); so does UTF-16 of an odd number of bytes.
UnicodeString decodeTextBytes(std::string_view bytes);

// UTF-8, preceded by its byte-order mark unless withoutBom. Lone surrogates become U+FFFD.
std::string encodeTextBytes(const UnicodeString& text, bool withoutBom);

} // namespace cws

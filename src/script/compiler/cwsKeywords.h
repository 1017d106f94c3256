// Recognition of keywords and symbols from the text of a token.
#pragma once

#include <string_view>

#include "script/base/cwsTokenTypes.h"

namespace cws {

// The symbol token spelled exactly as text, or ttNone.
TTokenType SymbolTokenType(std::u16string_view text) noexcept;
// Whether a token text starting with c is a word (name or keyword) rather than a symbol.
bool IsWordStart(char16_t c) noexcept;
// The keyword spelled as text without regard to letter case, or ttNone. lowerOnly requires the
// letters after the first to be lower case.
TTokenType KeywordTokenType(std::u16string_view text, bool lowerOnly) noexcept;

// The keywords that can never be names.
const TTokenTypes& ReservedWords() noexcept;

} // namespace cws

// Text formatting with the platform's rules: %[index:][-][width][.precision]type for the types
// d u e f g n m p s x, '*' for index, width or precision, and %% for a percent sign.
#pragma once

#include <span>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace cws {

class Variant;

// Raises EConvertError "Format '%s' invalid or incompatible with argument" for a malformed
// specifier or an argument of the wrong kind, and "No argument for format '%s'" when the
// arguments run out.
UnicodeString Format(std::u16string_view format, std::span<const Variant> args);

} // namespace cws

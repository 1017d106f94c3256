// Whether a text such as "&amp;" (ampersand, name, semicolon) is a named character reference of
// HTML5.
#pragma once

#include <string_view>

namespace plumet {

bool IsHtmlEntityName(std::u16string_view reference);

} // namespace plumet

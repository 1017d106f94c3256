// Text crossing between the engine's UTF-16 strings and Qt's: both are UTF-16, so nothing is
// converted, only copied.
#pragma once

#include <QString>

#include "script/util/cwsUnicodeString.h"

namespace plumet {

inline QString ToQString(const cws::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.view().data()), qsizetype(text.length()));
}

inline cws::UnicodeString FromQString(const QString& text) {
    return cws::UnicodeString(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

} // namespace plumet

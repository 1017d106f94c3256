/*
 * Converts an exception's message to UTF-8 when what() first needs it and keeps the result.
 */
#include "script/util/cwsExceptions.h"

namespace cws {

const char* Exception::what() const noexcept {
    if (utf8_.empty() && !message_.isEmpty()) {
        try {
            utf8_ = message_.toUtf8();
        } catch (...) {
            return "(message not printable)";
        }
    }
    return utf8_.c_str();
}

} // namespace cws

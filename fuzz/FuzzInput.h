// What the fuzz targets share: the input as text, cut into parts at NUL bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "script/util/cwsUnicodeString.h"

namespace plumet::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The engine only ever sees decoded text (plumet-run refuses invalid UTF-8): bytes that are not
// UTF-8 are taken one character each, which also reaches lone surrogates and control characters.
inline cws::UnicodeString Text(std::string_view bytes) {
    try {
        return cws::UnicodeString::fromUtf8(bytes);
    } catch (const std::exception&) {
        std::u16string chars;
        for (char c : bytes) chars += char16_t(uint8_t(c)) | (uint8_t(c) >= 0xD8 && uint8_t(c) < 0xE0 ? 0xD800 : 0);
        return cws::UnicodeString(chars);
    }
}

// At most `count` parts; the last one keeps any further NUL bytes.
inline std::vector<std::string_view> Parts(std::string_view bytes, size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const size_t nul = bytes.find('\0');
        if (nul == std::string_view::npos) break;
        parts.push_back(bytes.substr(0, nul));
        bytes.remove_prefix(nul + 1);
    }
    parts.push_back(bytes);
    while (parts.size() < count) parts.emplace_back();
    return parts;
}

} // namespace plumet::fuzz

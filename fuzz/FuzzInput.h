// What the fuzz targets share: the input as text, cut into parts at NUL bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "script/util/cwsUnicodeString.h"

namespace plumet::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Invalid UTF-8 comes out as replacement characters: the engine only ever sees decoded text.
inline cws::UnicodeString Text(std::string_view bytes) { return cws::UnicodeString::fromUtf8(bytes); }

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

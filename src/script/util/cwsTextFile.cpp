/*
 * Turns the raw bytes of a text file into a UnicodeString and back. Decoding looks at the leading
 * bytes, then hands the whole input and the length of the mark to the decoder for that encoding,
 * which skips the mark itself. Encoding always produces UTF-8, so text read from UTF-16 is not
 * written back in its former encoding.
 */
#include "script/util/cwsTextFile.h"

#include <string>

#include "script/util/cwsExceptions.h"

namespace cws {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

UnicodeString decodeUtf16(std::string_view bytes, size_t markLength, bool bigEndian) {
    size_t count = bytes.size() - markLength;
    // Each code unit takes two bytes, so FF FE 41 has one byte left after the mark and is refused.
    if (count % 2 != 0)
        throw EConvertError(u8s("Invalid UTF-16 data: odd number of bytes (" + std::to_string(count) +
                                ") after the byte-order mark"));
    UnicodeString text;
    // A file holding only the mark is valid and gives an empty text.
    if (count == 0) return text;
    text.setLength(count / 2);
    char16_t* out = text.mutableData();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + markLength);
    for (size_t i = 0; i < count / 2; ++i) {
        unsigned first = in[2 * i], second = in[2 * i + 1];
        // For the bytes 41 00, little-endian gives 00 << 8 | 41 = U+0041, while big-endian gives
        // U+4100. Building units from single bytes makes the result independent of the machine's
        // byte order.
        out[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return text;
}

UnicodeString decodeUtf8(std::string_view bytes, size_t markLength) {
    UnicodeString text;
    size_t offset = 0;
    // Offsets count from the start of the file, the mark included.
    if (!UnicodeString::tryFromUtf8(bytes.substr(markLength), text, offset))
        throw EConvertError(UnicodeString::invalidUtf8Message(offset + markLength));
    return text;
}

} // namespace

UnicodeString decodeTextBytes(std::string_view bytes) {
    // The three marks start with different bytes or differ in the second, so at most one can match
    // and the order of the tests is free.
    if (bytes.starts_with(kUtf8Bom)) return decodeUtf8(bytes, kUtf8Bom.size());
    if (bytes.starts_with(kUtf16LeBom)) return decodeUtf16(bytes, kUtf16LeBom.size(), false);
    if (bytes.starts_with(kUtf16BeBom)) return decodeUtf16(bytes, kUtf16BeBom.size(), true);
    return decodeUtf8(bytes, 0);
}

std::string encodeTextBytes(const UnicodeString& text, bool withoutBom) {
    std::string utf8 = text.toUtf8();
    if (withoutBom) return utf8;
    std::string bytes;
    bytes.reserve(kUtf8Bom.size() + utf8.size());
    bytes.append(kUtf8Bom);
    bytes.append(utf8);
    return bytes;
}

} // namespace cws

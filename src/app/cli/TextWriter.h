// Text on its way out: UTF-16 turned into the bytes of an encoding, piece by piece, so that no
// whole copy of a large text is ever made.
#pragma once

#include <string>
#include <string_view>

namespace plumet::cli {

class TByteSink;

enum class TTextEncoding { Utf8, Utf16LE, Utf16BE };

class TTextWriter {
public:
    TTextWriter(TByteSink& sink, TTextEncoding encoding) : sink_(sink), encoding_(encoding) {}

    void WriteByteOrderMark();
    // A surrogate pair split between two calls is still one character. In UTF-8 a lone surrogate
    // becomes U+FFFD, as UnicodeString::toUtf8 has it; UTF-16 carries it as it is.
    void Write(std::u16string_view text);
    // Writes a lead surrogate still waiting for its partner.
    void Finish();

private:
    void encodeUtf8(std::u16string_view text);
    void encodeUtf16(std::u16string_view text);
    void appendCodePoint(char32_t c);
    void hand();

    TByteSink& sink_;
    TTextEncoding encoding_;
    char16_t pendingLead_ = 0;
    std::string bytes_;
};

// The message pane's lines end in CR LF; on a terminal and in files a line ends in LF alone.
void WriteWithLfBreaks(TTextWriter& writer, std::u16string_view text);

} // namespace plumet::cli

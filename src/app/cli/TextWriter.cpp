/*
 * Encodes UTF-16 text into bytes and passes them to a sink in bounded pieces. Write cuts the text,
 * one of the two encoders fills bytes_, and hand empties it into the sink. In UTF-8 a lead
 * surrogate at the end of a piece waits in pendingLead_, where 0 means none, so the output does
 * not depend on where the text was cut. Finish must follow the last Write to settle a lead still
 * waiting.
 */
#include "app/cli/TextWriter.h"

#include "app/cli/ByteSink.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet::cli {

namespace {

// Code units encoded before the bytes are handed to the sink.
constexpr size_t kUnitsPerPiece = 16 * 1024;

bool isLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

void TTextWriter::WriteByteOrderMark() {
    switch (encoding_) {
    case TTextEncoding::Utf8: sink_.Write("\xEF\xBB\xBF"); break;
    case TTextEncoding::Utf16LE: sink_.Write("\xFF\xFE"); break;
    case TTextEncoding::Utf16BE: sink_.Write("\xFE\xFF"); break;
    }
}

void TTextWriter::Write(std::u16string_view text) {
    while (!text.empty()) {
        const std::u16string_view piece = text.substr(0, kUnitsPerPiece);
        if (encoding_ == TTextEncoding::Utf8)
            encodeUtf8(piece);
        else
            encodeUtf16(piece);
        // At most 16384 units are encoded before this, so bytes_ stays near 48 KiB even at three
        // UTF-8 bytes a unit.
        hand();
        text.remove_prefix(piece.size());
    }
}

// Ends the text, not the sink, whose own Finish is left to the caller.
void TTextWriter::Finish() {
    if (pendingLead_ == 0) return;
    if (encoding_ == TTextEncoding::Utf8) {
        pendingLead_ = 0;
        appendCodePoint(0xFFFD);
    } else {
        const char16_t lead = pendingLead_;
        pendingLead_ = 0;
        encodeUtf16(std::u16string_view(&lead, 1));
    }
    hand();
}

void TTextWriter::encodeUtf8(std::u16string_view text) {
    for (const char16_t unit : text) {
        if (pendingLead_ != 0) {
            const char16_t lead = pendingLead_;
            pendingLead_ = 0;
            if (isTrail(unit)) {
                // For example, D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendCodePoint(0x10000 + ((char32_t(lead) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
                continue;
            }
            // The waiting lead has no partner, but the current unit is still handled below, as it
            // may be a lead itself.
            appendCodePoint(0xFFFD);
        }
        if (isLead(unit))
            pendingLead_ = unit;
        else
            appendCodePoint(isTrail(unit) ? 0xFFFD : unit);
    }
}

void TTextWriter::appendCodePoint(char32_t c) { cws::appendUtf8(bytes_, c); }

// UTF-16 needs no pairing: every code unit goes out as it came, lone surrogates included.
void TTextWriter::encodeUtf16(std::u16string_view text) {
    const bool bigEndian = encoding_ == TTextEncoding::Utf16BE;
    for (const char16_t unit : text) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes_ += bigEndian ? high : low;
        bytes_ += bigEndian ? low : high;
    }
}

void TTextWriter::hand() {
    sink_.Write(bytes_);
    bytes_.clear();
}

void WriteWithLfBreaks(TTextWriter& writer, std::u16string_view text) {
    for (size_t at; (at = text.find(u"\r\n")) != std::u16string_view::npos;) {
        writer.Write(text.substr(0, at));
        // Removes the text up to and including the CR; the LF stays in front and goes out with the
        // next piece.
        text.remove_prefix(at + 1);
    }
    writer.Write(text);
}

} // namespace plumet::cli

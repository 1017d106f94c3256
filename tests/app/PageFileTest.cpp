// The page as plumet-run writes it back: in its own encoding, with the line breaks it had where
// the macro left its lines alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/cli/ByteSink.h"
#include "app/cli/PageFile.h"
#include "app/cli/TextWriter.h"
#include "editor/MemoryEditorControl.h"

namespace plumet::cli::test {
namespace {

using namespace std::string_literals;

// Collects the delivered bytes in memory. The tests read Bytes after Finish, when nothing is left
// to deliver.
class TMemorySink final : public TByteSink {
public:
    std::string Bytes;

protected:
    void deliver(std::string_view bytes) override { Bytes.append(bytes); }
};

cws::UnicodeString u(std::string_view utf8) { return cws::UnicodeString::fromUtf8(utf8); }

// Makes bytes readable in a failure message: printable ASCII stays and the rest becomes \xNN. A
// backslash is escaped as well, so a real carriage return and the four characters \x0d never look
// alike.
std::string printable(const std::string& bytes) {
    std::string out;
    // The bytes are taken as unsigned; a negative char would be widened with its sign and print as
    // ffffffe2 instead of e2.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Sends a page the whole way from bytes to control to bytes. The control gets nothing but the
// text, so the encoding and the original line breaks have to come from page, which is why
// WritePage needs both.
std::string writtenBack(const std::string& original, const std::function<void(TEditorControl&)>& edit) {
    const TTextFile page = DecodeTextFile(original);
    TMemoryEditorControl control;
    control.SetText(page.Text);
    edit(control);
    TMemorySink sink;
    WritePage(sink, control, page);
    sink.Finish();
    return sink.Bytes;
}

struct PageCase {
    const char* what;
    std::string original;
    std::function<void(TEditorControl&)> edit;
    std::string expected;
};

// For pages that are loaded and written without a change.
const auto untouched = [](TEditorControl&) {};

} // namespace

TEST(PageFile, AnUntouchedPageComesBackByteForByte) {
    // The s suffix keeps the zero bytes of the UTF-16 pages, where a plain literal would end at
    // the first one. Some literals are split because a hex escape takes in all hex digits that
    // follow: "\xa8" "e" written together would be a single escape.
    const std::string pages[] = {
        "",
        "one line",
        "a\r\nb\nc\rd\xe2\x80\xa8" "e",
        "x\r\r\ny\r",
        "\r\n\n\r\r\n",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF\xEF\xBB\xBFmark twice\r\n",
        "\xFF\xFE"s,
        "\xFF\xFE" "a\0\r\0\n\0\0\xD8" "b\0"s,      // UTF-16 LE with a lone surrogate
        "\xFE\xFF\0a\0\r\xD8\x3D\xDE\x00\0\n"s,     // UTF-16 BE with a pair
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(printable(page));
        EXPECT_EQ(printable(writtenBack(page, untouched)), printable(page));
    }
}

TEST(PageFile, ChangedLinesTakeThePagesFirstBreakAndTheOthersKeepTheirOwn) {
    // New breaks copy the first break of the page, or are LF when it has none: "a\rb\nc" replaced
    // by three lines becomes "p\rq\rr". Where one line becomes two, b1 gets the page's first break
    // and b2 the CR LF that stood after the old b. A deleted line takes its own break with it, so
    // deleting b from "a\rb\nc" leaves "a\rc".
    const PageCase cases[] = {
        {"a line put", "a\r\nb\nc\rd", [](TEditorControl& c) { c.PutLine(1, u("B")); }, "a\r\nB\nc\rd"},
        {"two lines put for one", "a\nb\r\nc", [](TEditorControl& c) { c.PutLine(1, u("b1\r\nb2")); },
         "a\nb1\nb2\r\nc"},
        {"a line deleted", "a\rb\nc", [](TEditorControl& c) { c.DeleteLine(1); }, "a\rc"},
        {"a line added", "a\r\nb", [](TEditorControl& c) { c.AddLine(u("c")); }, "a\r\nb\r\nc"},
        {"a line added to a page without breaks", "a", [](TEditorControl& c) { c.AddLine(u("b")); }, "a\nb"},
        {"lines added to an empty page", "", [](TEditorControl& c) { c.AddLine(u("x")); c.AddLine(u("y")); }, "x\ny"},
        {"the final break kept", "a\r\nb\r\n", [](TEditorControl& c) { c.PutLine(0, u("A")); }, "A\r\nb\r\n"},
        {"CR CR LF around a change", "x\r\r\ny\rz",
         [](TEditorControl& c) { c.PutLine(1, u("-")); }, "x\r-\r\ny\rz"},
        {"a line separator kept", "a\xe2\x80\xa8" "b", [](TEditorControl& c) { c.PutLine(1, u("c")); },
         "a\xe2\x80\xa8" "c"},
        {"the whole page replaced", "a\rb\nc", [](TEditorControl& c) { c.SetText(u("p\r\nq\r\nr")); }, "p\rq\rr"},
        {"everything deleted", "\xEF\xBB\xBF" "a\nb", [](TEditorControl& c) { c.Clear(); }, "\xEF\xBB\xBF"},
        {"a changed and restored line", "a\r\nb\nc",
         [](TEditorControl& c) { c.PutLine(1, u("x")); c.PutLine(1, u("b")); }, "a\r\nb\nc"},
        {"UTF-16 stays UTF-16", "\xFF\xFE" "a\0\n\0b\0"s, [](TEditorControl& c) { c.PutLine(1, u("\xC3\xA9")); },
         "\xFF\xFE" "a\0\n\0\xE9\0"s},
        {"UTF-16 BE stays big-endian", "\xFE\xFF\0a"s, [](TEditorControl& c) { c.AddLine(u("b")); },
         "\xFE\xFF\0a\0\n\0b"s},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printable(writtenBack(c.original, c.edit)), printable(c.expected));
    }
}

TEST(PageFile, ALoneSurrogateInAUtf8PageBecomesTheReplacementCharacter) {
    // UTF-8 has no form for half a pair, so both halves turn into EF BF BD. The x between them
    // keeps them from joining into one character.
    const std::string bytes =
        writtenBack("a", [](TEditorControl& c) { c.PutLine(0, cws::UnicodeString(u"\xD800x\xDC00")); });
    EXPECT_EQ(printable(bytes), printable("\xEF\xBF\xBDx\xEF\xBF\xBD"));
}

TEST(TextWriter, ASurrogatePairSplitBetweenWritesIsOneCharacter) {
    TMemorySink sink;
    TTextWriter writer(sink, TTextEncoding::Utf8);
    const char16_t pair[] = {0xD83D, 0xDE00};
    // The first half has to be held back until the next write shows whether its partner follows.
    writer.Write(std::u16string_view(pair, 1));
    writer.Write(std::u16string_view(pair + 1, 1));
    // This half never gets a partner.
    writer.Write(std::u16string_view(pair, 1));
    // Finish settles the half that is still held, as a replacement character, and must come before
    // the sink is finished.
    writer.Finish();
    sink.Finish();
    EXPECT_EQ(printable(sink.Bytes), printable("\xF0\x9F\x98\x80\xEF\xBF\xBD"));
}

TEST(TextWriter, MessageLinesEndInLineFeedsAlone) {
    TMemorySink sink;
    TTextWriter writer(sink, TTextEncoding::Utf8);
    // The CR of a CR LF pair is dropped, and the single CR after "two" stays as it is.
    WriteWithLfBreaks(writer, u"one\r\ntwo\rthree\r\n\r\n");
    sink.Finish();
    EXPECT_EQ(sink.Bytes, "one\ntwo\rthree\n\n");
}

} // namespace plumet::cli::test

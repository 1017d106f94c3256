#include "app/cli/PageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "app/cli/ByteSink.h"
#include "editor/EditorControl.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsTextFile.h"

namespace plumet::cli {

namespace {

// ---- Reading -----------------------------------------------------------------------------------

[[noreturn]] void failReading(const char* what, const std::string& name, int error) {
    throw EInputError{std::string(what) + " \"" + name + "\". " + std::system_category().message(error)};
}

class TDescriptor {
public:
    explicit TDescriptor(const std::string& name) {
        if (name == "-") return;
        do {
            fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) failReading("Cannot open file", name, errno);
        owned_ = true;
    }
    ~TDescriptor() {
        if (owned_) ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int fd() const { return fd_; }

private:
    int fd_ = STDIN_FILENO;
    bool owned_ = false;
};

// A regular file says how long it is, so a page is read into one buffer of the right size rather
// than one that grows (and is copied) along the way.
size_t expectedSize(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return 0;
    return size_t(st.st_size);
}

std::string readBytes(const std::string& name) {
    TDescriptor file(name);
    std::string bytes;
    // One byte more than expected, so that the read which finds the end needs no growth.
    bytes.reserve(expectedSize(file.fd()) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(std::max(bytes.capacity(), used + std::max<size_t>(used / 2, 64 * 1024)));
        const ssize_t got = ::read(file.fd(), bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            failReading("Cannot read file", name == "-" ? "standard input" : name, errno);
        }
        if (got == 0) break;
        used += size_t(got);
    }
    bytes.resize(used);
    return bytes;
}

// The marks cws::decodeTextBytes goes by.
void noteEncoding(std::string_view bytes, TTextFile& file) {
    file.ByteOrderMark = true;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        file.Encoding = TTextEncoding::Utf8;
    else if (bytes.starts_with("\xFF\xFE"))
        file.Encoding = TTextEncoding::Utf16LE;
    else if (bytes.starts_with("\xFE\xFF"))
        file.Encoding = TTextEncoding::Utf16BE;
    else
        file.ByteOrderMark = false;
}

// ---- Lines of the original page ----------------------------------------------------------------

// The breaks the editor control splits at; CR LF is one break.
bool isBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\u2028'; }

size_t breakLengthAt(std::u16string_view text, size_t at) {
    if (at >= text.size()) return 0;
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

// Walks a text line by line, forwards only. An empty text has no lines; any other has one more
// line than breaks.
class TLineCursor {
public:
    explicit TLineCursor(std::u16string_view text) : text_(text), valid_(!text.empty()) { findEnd(); }

    bool valid() const { return valid_; }
    int64_t index() const { return index_; }
    std::u16string_view line() const { return text_.substr(start_, end_ - start_); }
    // Empty after the last line.
    std::u16string_view lineBreak() const { return text_.substr(end_, breakEnd_ - end_); }

    void advance() {
        if (breakEnd_ == end_) {
            valid_ = false;
            return;
        }
        start_ = breakEnd_;
        ++index_;
        findEnd();
    }
    void seek(int64_t line) {
        while (valid_ && index_ < line) advance();
    }

private:
    void findEnd() {
        end_ = start_;
        while (end_ < text_.size() && !isBreak(text_[end_])) ++end_;
        breakEnd_ = end_ + breakLengthAt(text_, end_);
    }

    std::u16string_view text_;
    bool valid_;
    int64_t index_ = 0;
    size_t start_ = 0, end_ = 0, breakEnd_ = 0;
};

int64_t countLines(std::u16string_view text) {
    if (text.empty()) return 0;
    int64_t lines = 1;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!isBreak(text[at])) continue;
        at += breakLengthAt(text, at) - 1;
        ++lines;
    }
    return lines;
}

std::u16string_view firstBreak(std::u16string_view text) {
    const size_t at = std::find_if(text.begin(), text.end(), isBreak) - text.begin();
    return at < text.size() ? text.substr(at, breakLengthAt(text, at)) : std::u16string_view(u"\n");
}

// ---- Which breaks stay -------------------------------------------------------------------------

// The page after the run against the page before: the lines both begin with (prefix) and end with
// (suffix, never overlapping the prefix). Whatever the macro did lies between the two.
struct TCommonEnds {
    int64_t originalLines = 0;
    int64_t pageLines = 0;
    int64_t prefix = 0;
    int64_t suffix = 0;

    // Which break of the original stands between the page's lines i and i + 1, or -1 for a break
    // inside the changed stretch. Where the two ends meet, the prefix's break is the one kept.
    int64_t originalBreakAfter(int64_t i) const {
        if (i < prefix && i < originalLines - 1) return i;
        const int64_t mirrored = i - (pageLines - originalLines);
        if (i >= pageLines - suffix - 1 && mirrored >= 0) return mirrored;
        return -1;
    }
};

int64_t commonPrefix(std::u16string_view text, const TEditorControl& control) {
    const int32_t pageLines = control.LineCount();
    TLineCursor cursor(text);
    int64_t prefix = 0;
    while (prefix < pageLines && cursor.valid() && control.GetLine(int32_t(prefix)) == cursor.line()) {
        ++prefix;
        cursor.advance();
    }
    return prefix;
}

// Walks the original backwards from its end, as far as the lines agree and the prefix allows.
int64_t commonSuffix(std::u16string_view text, const TEditorControl& control, const TCommonEnds& ends) {
    const int64_t limit = std::min(ends.originalLines, ends.pageLines) - ends.prefix;
    size_t end = text.size();
    int64_t suffix = 0;
    while (suffix < limit) {
        size_t start = end;
        while (start > 0 && !isBreak(text[start - 1])) --start;
        if (control.GetLine(int32_t(ends.pageLines - 1 - suffix)) != text.substr(start, end - start)) break;
        ++suffix;
        if (start == 0) break;
        end = start - 1;
        if (text[end] == u'\n' && end > 0 && text[end - 1] == u'\r') --end;
    }
    return suffix;
}

TCommonEnds compare(std::u16string_view text, const TEditorControl& control) {
    TCommonEnds ends;
    ends.originalLines = countLines(text);
    ends.pageLines = control.LineCount();
    ends.prefix = commonPrefix(text, control);
    ends.suffix = commonSuffix(text, control, ends);
    return ends;
}

} // namespace

TTextFile DecodeTextFile(std::string_view bytes) {
    TTextFile file;
    noteEncoding(bytes, file);
    file.Text = cws::decodeTextBytes(bytes);
    return file;
}

TTextFile ReadTextFile(const std::string& name) {
    const std::string bytes = readBytes(name);
    try {
        return DecodeTextFile(bytes);
    } catch (const cws::Exception& e) {
        throw EInputError{name + ": " + e.what()};
    }
}

void WritePage(TByteSink& sink, const TEditorControl& control, const TTextFile& original) {
    const std::u16string_view text = original.Text.view();
    const TCommonEnds ends = compare(text, control);
    const std::u16string_view changedBreak = firstBreak(text);
    TTextWriter writer(sink, original.Encoding);
    if (original.ByteOrderMark) writer.WriteByteOrderMark();
    TLineCursor cursor(text);
    for (int64_t i = 0; i < ends.pageLines; ++i) {
        writer.Write(control.GetLine(int32_t(i)).view());
        if (i + 1 == ends.pageLines) break;
        const int64_t kept = ends.originalBreakAfter(i);
        if (kept < 0) {
            writer.Write(changedBreak);
            continue;
        }
        // Kept breaks come in the original's order, so one walk forwards finds them all.
        assert(kept >= cursor.index());
        cursor.seek(kept);
        writer.Write(cursor.lineBreak());
    }
    writer.Finish();
}

} // namespace plumet::cli

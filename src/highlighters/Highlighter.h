// The contract between the editor control and a notation highlighter. The control gives a line
// with SetLine, reads the current token and calls Next until GetEol; a notation whose constructs
// span lines hands its state over from the end of one line to the start of the next through
// GetRange and SetRange (ResetRange before the first line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "highlighters/LinePattern.h"

namespace plumet {

struct THighlighterAttribute {
    std::u16string_view StorageName;
    std::u16string_view DisplayName;
    // A Windows colour value (0x00BBGGRR); none leaves the control's text colour.
    std::optional<int32_t> Foreground;
};

// What a line hands to the next: the Markdown-style notation's state and fence length.
struct THighlighterRange {
    uint8_t State = 0;
    uint16_t FenceLength = 0;
    friend bool operator==(const THighlighterRange&, const THighlighterRange&) = default;
};

class THighlighter {
public:
    virtual ~THighlighter() = default;

    // Stores the line (with a terminating NUL that is its last token) and reads the first token.
    void SetLine(std::u16string_view text, int lineNumber);
    void Next();
    // After the token that covered the terminating NUL.
    bool GetEol() const noexcept { return run_ == line_.size() + 1; }
    size_t GetTokenPos() const noexcept { return tokenPos_; }
    size_t GetTokenLength() const noexcept { return run_ - tokenPos_; }
    std::u16string_view GetToken() const;
    int GetTokenKind() const noexcept { return kind_; }
    // Nothing for a kind outside the notation's kinds.
    const THighlighterAttribute* GetTokenAttribute() const;
    // Index 4, the whitespace category, is "Space"; the others have none.
    const THighlighterAttribute* GetDefaultAttribute(int index) const;

    virtual bool HasRange() const { return false; }
    virtual THighlighterRange GetRange() const { return {}; }
    virtual void SetRange(THighlighterRange range) { (void)range; }
    virtual void ResetRange() {}

    virtual std::u16string_view GetLanguageName() const = 0;
    std::u16string_view GetFriendlyLanguageName() const { return GetLanguageName(); }
    std::u16string_view GetBrackets() const { return u"<>()[]{}"; }
    // In creation order.
    virtual std::span<const THighlighterAttribute> Attributes() const = 0;
    // The kinds' names without their "tk" prefix ("Unknown", "Link"), in the kinds' order.
    virtual std::span<const std::u16string_view> KindNames() const = 0;
    // Empty outside the kinds.
    std::u16string_view KindName(int kind) const;

protected:
    // Recognises one token at run_: sets kind_ and moves run_ past it (the guard in Next makes a
    // plain one-character token of a token that did not move).
    virtual void scanToken() = 0;
    // Every notation lists its attributes in the order of its kinds from the first after
    // tkUnknown on, and plain text's attribute, "Text", last.
    int attributeIndexOf(int kind) const;
    void take(int kind, size_t length) {
        kind_ = kind;
        run_ += length;
    }

    char16_t at(size_t i) const noexcept { return i < line_.size() ? line_[i] : u'\0'; }
    size_t length() const noexcept { return line_.size(); }
    const TLineSubject& subject() const noexcept { return subject_; }
    // A test at run_: the pattern must match starting exactly there.
    bool matchAtRun(const TLinePattern& pattern) { return pattern.MatchAt(subject_, run_, match_); }
    bool searchLine(const TLinePattern& pattern) { return pattern.Search(subject_, match_); }

    std::u16string line_;
    TLineSubject subject_;
    TPatternMatch match_;
    size_t run_ = 0;
    size_t tokenPos_ = 0;
    int kind_ = 0;
};

} // namespace plumet

// The replacement text of RegEx.Replace: "$1", "\U2", "${name}", "$&" and the other sequences,
// expanded for one match.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "script/util/cwsUnicodeString.h"

namespace plumet {

// One capture group of a match, as code-unit offsets into the input; a group that did not take
// part has no span.
struct TGroupSpan {
    bool Set = false;
    size_t Start = 0;
    size_t Length = 0;
};

// What a replacement sees of the current match.
struct TReplacementMatch {
    std::u16string_view Input;
    // Every group of the pattern, 0 (the whole match) to its highest number.
    std::span<const TGroupSpan> Groups;
    // The number of a named group; -1 when the pattern has no such name.
    std::function<int(std::u16string_view)> GroupNumber;
};

// Appends the expansion of `replacement` for `match` to `out`. Sequences of no known form are
// copied unchanged.
void AppendReplacement(std::u16string_view replacement, const TReplacementMatch& match, cws::UnicodeString& out);

} // namespace plumet

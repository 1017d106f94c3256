// plumet-run --highlight: a page's tokens in a notation, one JSON object per line.
#pragma once

#include <cstdint>

namespace plumet {
class TEditorControl;
}

namespace plumet::cli {

class TByteSink;

// {"tokens":[[pos,len,"Kind"],...]} per line, positions and lengths in UTF-16 code units; the
// Markdown-style notation adds "range":[state,fenceLength] as it stands after the line.
void WriteHighlightDump(TByteSink& out, const TEditorControl& page, int32_t notationIndex);

} // namespace plumet::cli

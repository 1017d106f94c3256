// Text files as plumet-run reads them (the macro, the page) and writes the page back: in the
// encoding it came in, with the line breaks it had, so that a page the macro left alone comes back
// byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "app/cli/TextWriter.h"
#include "script/util/cwsUnicodeString.h"

namespace plumet {
class TEditorControl;
}

namespace plumet::cli {

class TByteSink;

struct TTextFile {
    cws::UnicodeString Text;
    TTextEncoding Encoding = TTextEncoding::Utf8;
    bool ByteOrderMark = false;  // always there for UTF-16, which is known only by its mark
};

// The file cannot be read or is not text; the message names the file and says why.
struct EInputError {
    std::string Message;
};

// A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the bytes must be UTF-8.
// Raises cws::EConvertError naming the offset of the first byte that is not text.
TTextFile DecodeTextFile(std::string_view bytes);

// "-" is standard input. Raises EInputError.
TTextFile ReadTextFile(const std::string& name);

// Writes the control's page in the encoding of the page it was given (original). Lines run
// together with the breaks they had: every break between lines the macro did not change stays as
// it was, whether CR LF, LF, CR or U+2028; breaks inside a changed stretch take the original's
// first break (LF when it had none).
void WritePage(TByteSink& sink, const TEditorControl& control, const TTextFile& original);

} // namespace plumet::cli

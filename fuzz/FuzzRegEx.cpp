// The RegEx object with any pattern, replacement and text (three parts cut at NUL bytes; the first
// byte chooses the options). Refused patterns and texts are errors, never crashes.
#include "FuzzInput.h"

#include "api/RegExApi.h"
#include "script/util/cwsExceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool ignoreCase = data[0] & 1;
    const bool multiLine = data[0] & 2;
    const auto parts = plumet::fuzz::Parts(plumet::fuzz::Bytes(data + 1, size - 1), 3);
    const cws::UnicodeString pattern = plumet::fuzz::Text(parts[0]);
    const cws::UnicodeString replacement = plumet::fuzz::Text(parts[1]);
    const cws::UnicodeString input = plumet::fuzz::Text(parts[2]);
    plumet::TRegExApi regex;
    try {
        (void)regex.IsMatch(input, pattern, ignoreCase, multiLine);
        (void)regex.Match(input, pattern, ignoreCase, multiLine);
        for (int32_t i = 0; i < regex.GroupCount(); ++i) (void)regex.GroupValue(i);
        (void)regex.Replace(input, pattern, replacement, ignoreCase, multiLine);
    } catch (const cws::Exception&) {
    }
    return 0;
}

// What plumet-run is asked to do, read from its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plumet::cli {

struct TCommandLine {
    std::string MacroPath;  // "-" for standard input
    std::string PagePath;   // empty: the page starts empty; "-" for standard input
    std::string OutPath;    // empty: the page is not written; "-" for standard output
    bool InPlace = false;   // the page goes back into PagePath
    int32_t NotationIndex = 0;
    int64_t TimeoutMilliseconds = 0;  // 0: no time limit
    int64_t MemoryMegabytes = 0;      // 0: the engine's default limit
    bool ShowHelp = false;
    // --highlight: no macro; the positional argument is the page ("-" or none: standard input).
    bool Highlight = false;

    // Where the page goes after the run; empty when nowhere.
    const std::string& PageTarget() const { return InPlace ? PagePath : OutPath; }
};

// The arguments do not form a command; the message says why.
struct EUsageError {
    std::string Problem;
};

// Raises EUsageError. With --help anywhere before "--", only ShowHelp is meaningful.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char kHelpText[];

} // namespace plumet::cli

/*
 * Turns the argument list into a TCommandLine, or throws EUsageError with a message for the user.
 * ParseCommandLine takes the arguments in order through TArgumentReader, and small parsers convert
 * the values, with 0 as their sign of a bad number. Rules that involve several options are checked
 * once everything is read, so the order of options does not matter to them. Paths are stored as
 * given; no file is opened here.
 */
#include "app/cli/CommandLine.h"

#include <string_view>

namespace plumet::cli {

// The range given for -m repeats kMostMegabytes, as does the error text in ParseCommandLine;
// change them together.
const char kHelpText[] =
    "Usage: plumet-run [-p PAGE] [-o OUT | -i] [-n markdown|pukiwiki|text] [-t SECONDS] [-m MB] [--] MACRO\n"
    "       plumet-run --highlight [-n markdown|pukiwiki|text] [PAGE]\n"
    "\n"
    "Compiles the macro file MACRO and runs it against the page, as the editor's Run command does,\n"
    "and writes what the message pane would show to standard output.\n"
    "\n"
    "  -p PAGE     the page: UTF-8, or UTF-16 with its byte-order mark (UTF-8 may have one too);\n"
    "              without it the page is empty. The page text is the file's content exactly: a\n"
    "              final line break gives an empty last line.\n"
    "  -o OUT      write the page after the run to OUT ('-' for standard output)\n"
    "  -i          write the page after the run back into PAGE\n"
    "              The page is written in its own encoding, byte-order mark included. Lines the\n"
    "              macro left alone keep their line breaks (CR LF, LF or CR, even mixed); changed\n"
    "              and new lines take the page's first line break (LF when it had none). A page\n"
    "              the macro did not change comes back byte for byte. A file is replaced whole,\n"
    "              never half-written, while a device or a pipe is written through.\n"
    "  -n NAME     the notation: markdown (default), pukiwiki or text\n"
    "  -t SECONDS  stop a macro that runs longer than SECONDS (a positive number, fractions\n"
    "              allowed); it ends with a run-time error. Without it there is no time limit.\n"
    "  -m MB       let the macro allocate at most MB megabytes (1 to 1048576; default 4096): its\n"
    "              strings, arrays, objects and page edits. Past it the run ends with a run-time\n"
    "              error (a compilation, with a message on standard error).\n"
    "  --          the end of the options: what follows is MACRO, even if it starts with '-'\n"
    "  MACRO       the macro file, or '-' for standard input\n"
    "  --help      this text\n"
    "\n"
    "With --highlight no macro runs: the page (PAGE, or standard input when it is '-' or missing) is\n"
    "coloured in the notation and each line's tokens are printed as one JSON object per line:\n"
    "  {\"tokens\":[[pos,len,\"Kind\"],...],\"range\":[state,fenceLength]}\n"
    "pos and len count UTF-16 code units from 0; Kind is the token kind (Unknown, Link, Header, ...);\n"
    "\"range\", the state carried to the next line, appears for the markdown notation only.\n"
    "\n"
    "Exit status: 0 no errors, 1 compile errors, 2 run-time errors, 64 usage error,\n"
    "66 an input cannot be read or is not text (invalid UTF-8), 73 the output cannot be written.\n";

namespace {

// Beyond this a limit is as good as none; it also keeps the deadline within the clock's range.
constexpr int64_t kLongestTimeoutMilliseconds = int64_t(1) << 40;  // about 35 years

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int64_t kMostMegabytes = int64_t(1) << 20;  // a terabyte

// Plain decimal megabytes from 1 to kMostMegabytes; 0 for anything else.
int64_t parseMegabytes(std::string_view text) {
    // Without this test an empty text would still end as 0, the value for a bad number; here that
    // is explicit.
    if (text.empty()) return 0;
    int64_t megabytes = 0;
    for (char c : text) {
        if (!isDigit(c)) return 0;
        megabytes = megabytes * 10 + (c - '0');
        // Testing after each digit keeps the number far from overflow, however long the text: it
        // is at most 1048576 * 10 + 9 before the test. Leading zeros are accepted, so 0064 is 64.
        if (megabytes > kMostMegabytes) return 0;
    }
    return megabytes;
}

// Plain decimal seconds ("2", "0.25", ".5"), rounded up to whole milliseconds; 0 when the text is
// not such a number or not above zero. Exponents, signs and spaces are not accepted, so a typing
// slip is a usage error rather than a surprising limit.
int64_t parseSeconds(std::string_view text) {
    const size_t point = text.find('.');
    // Without a point, find gives npos and substr takes the whole text. A second point lands in
    // the fraction and fails the digit check there, so 1.2.3 is refused.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Refuses an empty text and a lone point, while 5. and .5 both pass.
    if (whole.empty() && fraction.empty()) return 0;
    for (char c : whole)
        if (!isDigit(c)) return 0;
    for (char c : fraction)
        if (!isDigit(c)) return 0;
    int64_t milliseconds = 0;
    for (char c : whole) {
        // Works in milliseconds from the start: for 12 the value is 1000, then 1000 * 10 + 2000 =
        // 12000.
        milliseconds = milliseconds * 10 + (c - '0') * 1000;
        // Stops before a long number can overflow. Both parts were already checked for digits, so
        // returning early lets no malformed text through.
        if (milliseconds > kLongestTimeoutMilliseconds) return kLongestTimeoutMilliseconds;
    }
    // The weight of the next fraction digit in milliseconds: 100, 10, 1, then 0. For 0.25 that
    // adds 200 and 50.
    int64_t scale = 100;
    bool remainder = false;
    for (char c : fraction) {
        if (scale > 0)
            milliseconds += (c - '0') * scale;
        else if (c != '0')
            remainder = true;
        scale /= 10;
    }
    return remainder ? milliseconds + 1 : milliseconds;
}

// The results are the notation indexes that RunMacro accepts, so the two must agree.
int32_t notationIndex(const std::string& name) {
    if (name == "markdown") return 0;
    if (name == "pukiwiki") return 1;
    if (name == "text") return 2;
    throw EUsageError{"unknown notation " + name + " (markdown, pukiwiki or text)"};
}

// Reads the value that follows an option; an empty value names nothing, which is never meant.
class TArgumentReader {
public:
    // Keeps a reference to the list, and the strings it hands out are references into it, so the
    // list must outlive both.
    explicit TArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    bool done() const { return next_ >= args_.size(); }
    // The caller must check done first; there is no bounds check here.
    const std::string& take() { return args_[next_++]; }
    const std::string& valueOf(const std::string& option, const char* what) {
        if (done()) throw EUsageError{"option " + option + " needs " + what};
        // The next argument is the value whatever it looks like: -o -i writes to a file named -i.
        const std::string& value = take();
        if (value.empty()) throw EUsageError{"option " + option + " needs " + what + ", not an empty argument"};
        return value;
    }

private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
};

void setMacro(TCommandLine& line, bool& haveMacro, const std::string& path) {
    // A separate flag records that a macro was given, so the test does not depend on what the path
    // contains.
    if (haveMacro) throw EUsageError{"only one macro file may be given"};
    line.MacroPath = path;
    haveMacro = true;
}

// Expects the line as parsed, with a --highlight page still in MacroPath; 0 for the timeout or the
// memory means the option was not given.
void checkCombination(const TCommandLine& line, bool haveMacro) {
    if (line.Highlight) {
        if (!line.PagePath.empty() || !line.OutPath.empty() || line.InPlace || line.TimeoutMilliseconds != 0 ||
            line.MemoryMegabytes != 0)
            throw EUsageError{"--highlight takes only -n and the page"};
        // The remaining rules concern running a macro and do not apply to highlighting.
        return;
    }
    if (!haveMacro) throw EUsageError{"no macro file given"};
    if (line.InPlace && !line.OutPath.empty()) throw EUsageError{"-o and -i cannot be used together"};
    // Writing back needs a real file name; an empty path is no page and - is standard input.
    if (line.InPlace && (line.PagePath.empty() || line.PagePath == "-"))
        throw EUsageError{"-i needs a page file given with -p"};
    // Standard input can be read through only once, so it cannot supply both.
    if (line.MacroPath == "-" && line.PagePath == "-")
        throw EUsageError{"the macro and the page cannot both be standard input"};
}

} // namespace

// A repeated option such as -p replaces the earlier value, while a second macro path is an error.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    bool haveMacro = false;
    TArgumentReader reader(args);
    while (!reader.done()) {
        const std::string& arg = reader.take();
        if (arg == "--help" || arg == "-h") {
            line.ShowHelp = true;
            // Returns at once, so later arguments are not looked at and a missing macro is no
            // error. A bad argument before --help still throws.
            return line;
        } else if (arg == "--highlight") {
            line.Highlight = true;
        } else if (arg == "--") {
            while (!reader.done()) setMacro(line, haveMacro, reader.take());
        } else if (arg == "-p") {
            line.PagePath = reader.valueOf(arg, "a file");
        } else if (arg == "-o") {
            line.OutPath = reader.valueOf(arg, "a file");
        } else if (arg == "-i") {
            line.InPlace = true;
        } else if (arg == "-n") {
            line.NotationIndex = notationIndex(reader.valueOf(arg, "a notation"));
        } else if (arg == "-t") {
            const std::string& seconds = reader.valueOf(arg, "a number of seconds");
            line.TimeoutMilliseconds = parseSeconds(seconds);
            if (line.TimeoutMilliseconds == 0)
                throw EUsageError{"-t needs a positive number of seconds, not '" + seconds + "'"};
        } else if (arg == "-m") {
            const std::string& megabytes = reader.valueOf(arg, "a number of megabytes");
            line.MemoryMegabytes = parseMegabytes(megabytes);
            if (line.MemoryMegabytes == 0)
                throw EUsageError{"-m needs a whole number of megabytes from 1 to 1048576, not '" + megabytes + "'"};
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw EUsageError{"unknown option " + arg};
        } else {
            setMacro(line, haveMacro, arg);
        }
    }
    // Must come before the page is moved below: checkCombination refuses --highlight when PagePath
    // is filled, which the move does.
    checkCombination(line, haveMacro);
    if (line.Highlight) {
        // With --highlight the plain argument is the page, though setMacro stored it as the macro.
        // Without one the page is standard input.
        line.PagePath = haveMacro ? line.MacroPath : std::string("-");
        line.MacroPath.clear();
    }
    return line;
}

} // namespace plumet::cli

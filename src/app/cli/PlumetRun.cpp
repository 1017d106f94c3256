// plumet-run: the run command without a window. A macro applied to a page file; the message
// pane's text on standard output.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/MacroHost.h"
#include "app/RunCommand.h"
#include "app/RunThread.h"
#include "app/cli/ByteSink.h"
#include "app/cli/CommandLine.h"
#include "app/cli/HighlightDump.h"
#include "app/cli/PageFile.h"
#include "app/cli/TextWriter.h"
#include "editor/MemoryEditorControl.h"
#include "script/util/cwsExceptions.h"

namespace {

using plumet::cli::EInputError;
using plumet::cli::OpenPageTarget;
using plumet::cli::OpenStandardOutput;
using plumet::cli::ReadTextFile;
using plumet::cli::TCommandLine;
using plumet::cli::TByteSink;
using plumet::cli::TTextEncoding;
using plumet::cli::TTextFile;
using plumet::cli::TTextWriter;
using plumet::cli::WritePage;
using plumet::cli::WriteWithLfBreaks;

constexpr int kExitOk = 0, kExitCompileErrors = 1, kExitRunErrors = 2, kExitUsage = 64, kExitNoInput = 66,
              kExitCantCreate = 73;

// The message pane's text, on standard output (where the page may follow).
void showMessages(TByteSink& out, const plumet::TRunReport& report) {
    TTextWriter writer(out, TTextEncoding::Utf8);
    WriteWithLfBreaks(writer, report.Messages.view());
    report.ForEachPrintedPiece([&](std::u16string_view piece) { WriteWithLfBreaks(writer, piece); });
    writer.Finish();
}

std::string macroFolder(const std::string& macroPath) {
    std::string folder = std::filesystem::path(macroPath).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

int usage(const std::string& problem) {
    std::cerr << "plumet-run: " << problem << "\nTry 'plumet-run --help'.\n";
    return kExitUsage;
}

const char* displayName(const std::string& path) { return path == "-" ? "standard input" : path.c_str(); }

// Out of memory is a failure of the stage it happens in, reported as such, never an abort. The
// message is put together without allocating.
int outOfMemory(const char* doing, const char* what, int status) {
    std::cerr << "plumet-run: not enough memory to " << doing << what << "\n";
    return status;
}

// A failure that ends a stage: an input that cannot be read, an output that cannot be written, an
// engine fault outside the macro.
int failed(const std::exception& e, int status) {
    std::cerr << "plumet-run: " << e.what() << "\n";
    return status;
}

int showHelp() {
    try {
        const std::unique_ptr<TByteSink> out = OpenStandardOutput();
        out->Write(plumet::cli::kHelpText);
        out->Finish();
    } catch (const std::exception& e) {
        return failed(e, kExitCantCreate);
    }
    return kExitOk;
}

// --highlight: the page's tokens instead of a macro run.
int highlightPage(const TCommandLine& line) {
    plumet::TMemoryEditorControl control;
    const char* reading = displayName(line.PagePath);
    try {
        control.SetText(ReadTextFile(line.PagePath).Text);
    } catch (const EInputError& e) {
        std::cerr << "plumet-run: " << e.Message << "\n";
        return kExitNoInput;
    } catch (const std::bad_alloc&) {
        return outOfMemory("read ", reading, kExitNoInput);
    } catch (const std::exception& e) {
        return failed(e, kExitNoInput);
    }
    try {
        const std::unique_ptr<TByteSink> out = OpenStandardOutput();
        plumet::cli::WriteHighlightDump(*out, control, line.NotationIndex);
        out->Finish();
    } catch (const std::bad_alloc&) {
        return outOfMemory("write to standard output", "", kExitCantCreate);
    } catch (const std::exception& e) {
        return failed(e, kExitCantCreate);
    }
    return kExitOk;
}

// The macro, and the page put into the control.
int loadInputs(const TCommandLine& line, TTextFile& macro, TTextFile& page, plumet::TMemoryEditorControl& control) {
    const char* reading = displayName(line.MacroPath);
    try {
        macro = ReadTextFile(line.MacroPath);
        if (line.PagePath.empty()) return kExitOk;
        reading = displayName(line.PagePath);
        page = ReadTextFile(line.PagePath);
        control.SetText(page.Text);
    } catch (const EInputError& e) {
        std::cerr << "plumet-run: " << e.Message << "\n";
        return kExitNoInput;
    } catch (const std::bad_alloc&) {
        return outOfMemory("read ", reading, kExitNoInput);
    } catch (const cws::EOutOfMemory&) {
        return outOfMemory("read ", reading, kExitNoInput);
    } catch (const std::exception& e) {
        return failed(e, kExitNoInput);
    }
    return kExitOk;
}

// Empty when the run failed outside the macro; the failure is reported here.
std::optional<plumet::TRunReport> runMacro(const TCommandLine& line, const TTextFile& macro,
                                           plumet::TMemoryEditorControl& control) {
    try {
        plumet::TMacroHost host(control);
        plumet::TCorvidWebScript& engine = host.Engine;
        engine.Config.TimeoutMilliseconds = line.TimeoutMilliseconds;
        if (line.MemoryMegabytes > 0) engine.Config.MaxMemoryMegabytes = line.MemoryMegabytes;
        // A macro finds the units that sit next to it.
        if (line.MacroPath != "-")
            engine.Config.ScriptPaths.push_back(cws::UnicodeString::fromUtf8(macroFolder(line.MacroPath)));
        std::optional<plumet::TRunReport> report;
        plumet::RunOnOwnStack(plumet::kMacroStackBytes,
                              [&] { report = plumet::RunMacro(engine, host.Editor, line.NotationIndex, macro.Text); });
        return report;
    } catch (const std::bad_alloc&) {
        outOfMemory("run the macro", "", kExitRunErrors);
    } catch (const cws::EOutOfMemory&) {
        outOfMemory("run the macro", "", kExitRunErrors);
    } catch (const std::exception& e) {
        failed(e, kExitRunErrors);
    }
    return std::nullopt;
}

int runStatus(const plumet::TRunReport& report) {
    if (report.TimedOut)
        std::cerr << "plumet-run: the macro ran longer than the time limit given with -t and was stopped\n";
    if (report.CompileErrors) return kExitCompileErrors;
    return report.RunErrors ? kExitRunErrors : kExitOk;
}

// The messages on standard output, then the page to its target (after the messages when that is
// standard output too). Answers kExitOk, or kExitCantCreate when either could not be written.
int writeOutputs(const TCommandLine& line, const plumet::TRunReport& report, const plumet::TMemoryEditorControl& control,
                 const TTextFile& page) {
    const std::string& target = line.PageTarget();
    int status = kExitOk;
    std::unique_ptr<TByteSink> out;
    try {
        out = OpenStandardOutput();
        showMessages(*out, report);
        if (target != "-") out->Finish();
    } catch (const std::bad_alloc&) {
        status = outOfMemory("write to standard output", "", kExitCantCreate);
        out.reset();
    } catch (const std::exception& e) {
        status = failed(e, kExitCantCreate);
        out.reset();
    }
    if (target.empty() || (target == "-" && !out)) return status;
    try {
        std::unique_ptr<TByteSink> pageOut = target == "-" ? std::move(out) : OpenPageTarget(target);
        WritePage(*pageOut, control, page);
        pageOut->Finish();
    } catch (const std::bad_alloc&) {
        return outOfMemory("write ", target == "-" ? "to standard output" : target.c_str(), kExitCantCreate);
    } catch (const std::exception& e) {
        return failed(e, kExitCantCreate);
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that went away is a write error like any other: reported, with the page still
    // written to its file.
    std::signal(SIGPIPE, SIG_IGN);
    TCommandLine line;
    try {
        line = plumet::cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const plumet::cli::EUsageError& e) {
        return usage(e.Problem);
    }
    if (line.ShowHelp) return showHelp();
    if (line.Highlight) return highlightPage(line);

    TTextFile macro, page;
    plumet::TMemoryEditorControl control;
    if (const int status = loadInputs(line, macro, page, control); status != kExitOk) return status;
    const std::optional<plumet::TRunReport> report = runMacro(line, macro, control);
    if (!report) return kExitRunErrors;
    const int status = runStatus(*report);
    const int writeStatus = writeOutputs(line, *report, control, page);
    return writeStatus != kExitOk ? writeStatus : status;
}

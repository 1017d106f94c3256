// plumet-run: the run command without a window. A macro applied to a page file; the message
// pane's text on standard output.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "api/EditorApi.h"
#include "api/cwsComp.h"
#include "app/RunCommand.h"
#include "app/cli/ByteSink.h"
#include "app/cli/CommandLine.h"
#include "app/cli/PageFile.h"
#include "app/cli/TextWriter.h"
#include "editor/MemoryEditorControl.h"
#include "script/util/cwsExceptions.h"

namespace {

using plumet::cli::EInputError;
using plumet::cli::OpenPageTarget;
using plumet::cli::OpenStandardOutput;
using plumet::cli::ReadTextFile;
using plumet::cli::TByteSink;
using plumet::cli::TTextEncoding;
using plumet::cli::TTextFile;
using plumet::cli::TTextWriter;
using plumet::cli::WritePage;
using plumet::cli::WriteWithLfBreaks;

constexpr int kExitOk = 0, kExitCompileErrors = 1, kExitRunErrors = 2, kExitUsage = 64, kExitNoInput = 66,
              kExitCantCreate = 73;

// Standard output and the page target report their failures alike; both end in exit status 73.
void complain(const std::exception& e) { std::cerr << "plumet-run: " << e.what() << "\n"; }

int showHelp() {
    try {
        const std::unique_ptr<TByteSink> out = OpenStandardOutput();
        out->Write(plumet::cli::kHelpText);
        out->Finish();
    } catch (const cws::Exception& e) {
        complain(e);
        return kExitCantCreate;
    }
    return kExitOk;
}

// The message pane's text, on standard output (where the page may follow).
void showMessages(TByteSink& out, const plumet::TRunReport& report) {
    TTextWriter writer(out, TTextEncoding::Utf8);
    WriteWithLfBreaks(writer, report.Messages.view());
    WriteWithLfBreaks(writer, report.Printed.view());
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

} // namespace

int main(int argc, char** argv) {
    // A reader that went away is a write error like any other: reported, with the page still
    // written to its file.
    std::signal(SIGPIPE, SIG_IGN);
    plumet::cli::TCommandLine line;
    try {
        line = plumet::cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const plumet::cli::EUsageError& e) {
        return usage(e.Problem);
    }
    if (line.ShowHelp) return showHelp();
    const std::string& macroPath = line.MacroPath;
    const std::string& pagePath = line.PagePath;

    TTextFile macro, page;
    try {
        macro = ReadTextFile(macroPath);
        if (!pagePath.empty()) page = ReadTextFile(pagePath);
    } catch (const EInputError& e) {
        std::cerr << "plumet-run: " << e.Message << "\n";
        return kExitNoInput;
    }

    plumet::TMemoryEditorControl control;
    control.SetText(page.Text);
    plumet::TEditorApi editor(control);
    plumet::TCorvidWebScript engine;
    engine.Config.TimeoutMilliseconds = line.TimeoutMilliseconds;
    // A macro finds the units that sit next to it.
    if (macroPath != "-") engine.Config.ScriptPaths.push_back(cws::UnicodeString::fromUtf8(macroFolder(macroPath)));
    plumet::TRunReport report;
    try {
        report = plumet::RunMacro(engine, editor, line.NotationIndex, macro.Text);
    } catch (const cws::Exception& e) {
        std::cerr << "plumet-run: " << e.what() << "\n";
        return kExitRunErrors;
    }

    if (report.TimedOut)
        std::cerr << "plumet-run: the macro ran longer than the time limit given with -t and was stopped\n";
    int status = report.CompileErrors ? kExitCompileErrors : report.RunErrors ? kExitRunErrors : kExitOk;
    std::unique_ptr<TByteSink> out;
    try {
        out = OpenStandardOutput();
        showMessages(*out, report);
        if (line.PageTarget() != "-") out->Finish();
    } catch (const cws::Exception& e) {
        complain(e);
        status = kExitCantCreate;
        out.reset();
    }
    const std::string& target = line.PageTarget();
    if (target.empty() || (target == "-" && !out)) return status;
    try {
        // The page follows the messages on standard output; any other target is its own.
        std::unique_ptr<TByteSink> pageOut = target == "-" ? std::move(out) : OpenPageTarget(target);
        WritePage(*pageOut, control, page);
        pageOut->Finish();
    } catch (const cws::Exception& e) {
        complain(e);
        return kExitCantCreate;
    }
    return status;
}

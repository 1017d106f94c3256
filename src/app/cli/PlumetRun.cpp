// plumet-run: the run command without a window. A macro applied to a page file; the message
// pane's text on standard output.
#include <csignal>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "api/EditorApi.h"
#include "api/cwsComp.h"
#include "app/RunCommand.h"
#include "app/cli/ByteSink.h"
#include "app/cli/CommandLine.h"
#include "app/cli/TextWriter.h"
#include "editor/MemoryEditorControl.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsStream.h"
#include "script/util/cwsTextFile.h"

namespace {

using plumet::cli::OpenPageTarget;
using plumet::cli::OpenStandardOutput;
using plumet::cli::TByteSink;
using plumet::cli::TTextEncoding;
using plumet::cli::TTextWriter;
using plumet::cli::WriteWithLfBreaks;

constexpr int kExitOk = 0, kExitCompileErrors = 1, kExitRunErrors = 2, kExitUsage = 64, kExitNoInput = 66,
              kExitCantCreate = 73;

struct Input {
    cws::UnicodeString Text;
    bool Bom = false;
    std::u16string LineBreak = u"\n";
};

struct InputError {
    std::string Message;
};

std::string readBytes(const std::string& name) {
    if (name == "-") return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    cws::TFileStream file(cws::UnicodeString::fromUtf8(name), cws::TFileStreamMode::fsmRead);
    return file.ReadAll();
}

Input readInput(const std::string& name) {
    Input input;
    std::string bytes;
    try {
        bytes = readBytes(name);
    } catch (const cws::Exception& e) {
        throw InputError{e.what()};
    }
    input.Bom = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    try {
        input.Text = cws::decodeTextBytes(bytes);
    } catch (const cws::Exception& e) {
        throw InputError{name + ": " + e.what()};
    }
    std::u16string_view text = input.Text.view();
    size_t at = text.find_first_of(u"\r\n");
    if (at != std::u16string_view::npos) {
        if (text[at] == u'\n') input.LineBreak = u"\n";
        else if (at + 1 < text.size() && text[at + 1] == u'\n') input.LineBreak = u"\r\n";
        else input.LineBreak = u"\r";
    }
    return input;
}

// The control joins lines with CR LF; the page is written with the input's own line breaks.
std::string pageBytes(const cws::UnicodeString& text, const Input& page) {
    std::u16string out;
    std::u16string_view view = text.view();
    for (size_t i = 0; i < view.size(); ++i) {
        if (view[i] == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n') {
            out += page.LineBreak;
            ++i;
        } else {
            out += view[i];
        }
    }
    return cws::encodeTextBytes(cws::UnicodeString(out), !page.Bom);
}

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

void writePage(TByteSink& out, const plumet::TMemoryEditorControl& control, const Input& page) {
    out.Write(pageBytes(control.GetText(), page));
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

    Input macro, page;
    try {
        macro = readInput(macroPath);
        if (!pagePath.empty()) page = readInput(pagePath);
    } catch (const InputError& e) {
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
        if (line.OutPath != "-") out->Finish();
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
        writePage(*pageOut, control, page);
        pageOut->Finish();
    } catch (const cws::Exception& e) {
        complain(e);
        return kExitCantCreate;
    }
    return status;
}

// plumet-run: the run command without a window. A macro applied to a page file; the message
// pane's text on standard output.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "api/EditorApi.h"
#include "api/cwsComp.h"
#include "app/RunCommand.h"
#include "editor/MemoryEditorControl.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsStream.h"
#include "script/util/cwsTextFile.h"

namespace {

constexpr int kExitOk = 0, kExitCompileErrors = 1, kExitRunErrors = 2, kExitUsage = 64, kExitNoInput = 66,
              kExitCantCreate = 73;

const char kHelp[] =
    "Usage: plumet-run [-p PAGE] [-o OUT | -i] [-n markdown|pukiwiki|text] MACRO\n"
    "\n"
    "Compiles the macro file MACRO and runs it against the page, as the editor's Run command does,\n"
    "and writes what the message pane would show to standard output.\n"
    "\n"
    "  -p PAGE   the page (UTF-8, a byte-order mark allowed); without it the page is empty.\n"
    "            The page text is the file's content exactly: a final line break gives an empty\n"
    "            last line.\n"
    "  -o OUT    write the page after the run to OUT ('-' for standard output)\n"
    "  -i        write the page after the run back into PAGE\n"
    "            The page is written with the line breaks the input used (LF when it had none)\n"
    "            and keeps its byte-order mark; a file is replaced whole, never half-written.\n"
    "  -n NAME   the notation: markdown (default), pukiwiki or text\n"
    "  MACRO     the macro file, or '-' for standard input\n"
    "  --help    this text\n"
    "\n"
    "Exit status: 0 no errors, 1 compile errors, 2 run-time errors, 64 usage error,\n"
    "66 an input cannot be read or is not valid UTF-8, 73 the output cannot be written.\n";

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

void writeOutput(const std::string& name, const std::string& bytes) {
    if (name == "-") {
        std::cout.write(bytes.data(), std::streamsize(bytes.size()));
        std::cout.flush();
        if (!std::cout) throw cws::EStreamError(cws::u8s("cannot write to standard output"));
        return;
    }
    cws::TReplacingFileStream file(cws::UnicodeString::fromUtf8(name));
    file.Write(bytes.data(), bytes.size());
    file.Commit();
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
    std::string pagePath, outPath, macroPath, notation = "markdown";
    bool inPlace = false, haveMacro = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* option) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)option;
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            return kExitOk;
        } else if (a == "-p") {
            const std::string* v = value("-p");
            if (!v) return usage("option -p needs a file");
            pagePath = *v;
        } else if (a == "-o") {
            const std::string* v = value("-o");
            if (!v) return usage("option -o needs a file");
            outPath = *v;
        } else if (a == "-i") {
            inPlace = true;
        } else if (a == "-n") {
            const std::string* v = value("-n");
            if (!v) return usage("option -n needs a notation");
            notation = *v;
        } else if (a.size() > 1 && a[0] == '-' ) {
            return usage("unknown option " + a);
        } else if (!haveMacro) {
            macroPath = a;
            haveMacro = true;
        } else {
            return usage("only one macro file may be given");
        }
    }
    if (!haveMacro) return usage("no macro file given");
    if (inPlace && !outPath.empty()) return usage("-o and -i cannot be used together");
    if (inPlace && (pagePath.empty() || pagePath == "-")) return usage("-i needs a page file given with -p");
    if (macroPath == "-" && pagePath == "-") return usage("the macro and the page cannot both be standard input");
    int notationIndex;
    if (notation == "markdown") notationIndex = 0;
    else if (notation == "pukiwiki") notationIndex = 1;
    else if (notation == "text") notationIndex = 2;
    else return usage("unknown notation " + notation + " (markdown, pukiwiki or text)");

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
    // A macro finds the units that sit next to it.
    if (macroPath != "-") engine.Config.ScriptPaths.push_back(cws::UnicodeString::fromUtf8(macroFolder(macroPath)));
    plumet::TRunReport report;
    try {
        report = plumet::RunMacro(engine, editor, notationIndex, macro.Text);
    } catch (const cws::Exception& e) {
        std::cerr << "plumet-run: " << e.what() << "\n";
        return kExitRunErrors;
    }

    std::string messages = report.MessageText.toUtf8();
    std::string shown;
    shown.reserve(messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i] == '\r' && i + 1 < messages.size() && messages[i + 1] == '\n') continue;
        shown += messages[i];
    }
    std::cout << shown;
    std::cout.flush();

    std::string target = inPlace ? pagePath : outPath;
    if (!target.empty()) {
        try {
            writeOutput(target, pageBytes(control.GetText(), page));
        } catch (const cws::Exception& e) {
            std::cerr << "plumet-run: " << target << ": " << e.what() << "\n";
            return kExitCantCreate;
        }
    }
    if (report.CompileErrors) return kExitCompileErrors;
    if (report.RunErrors) return kExitRunErrors;
    return kExitOk;
}

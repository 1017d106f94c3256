// Where include files come from (the include event, the script paths, never the working
// directory), a configuration's conditional symbols, and includes nested deeply.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "script/compiler/cwsCompiler.h"
#include "script/lib/cwsDefaultUnit.h"
#include "script/runtime/cwsProgram.h"

using namespace cws;

namespace {

// Adds the Default unit to the caller's own configuration, so a second call with the same object
// would list the unit twice; each call below gets its own. When there are no errors, warnings and
// hints are left out of the result.
std::string run(TcwsConfiguration& configuration, const std::string& source) {
    configuration.Units.push_back({UnicodeString(u"Default"), BuildDefaultUnitTable()});
    TcwsCompiler compiler;
    Ref<TcwsMainProgram> program = compiler.Compile(UnicodeString::fromUtf8(source), configuration);
    if (program->CompileMessages().HasErrors()) return program->CompileMessages().InfoText().toUtf8();
    auto execution = program->RunNewExecution();
    return execution->RunMessages().InfoText().toUtf8() + execution->Output().ToText().toUtf8();
}

} // namespace

TEST(Directives, TheIncludeEventSuppliesTexts) {
    TcwsConfiguration configuration;
    // The handler returns the text and reports where it came from through its second parameter.
    // The text of a.inc includes b.inc, so the nested include has to come back through this same
    // handler.
    configuration.OnInclude = [](const UnicodeString& name, UnicodeString& location) -> UnicodeString {
        location = u"memory/" + name;
        if (name == u"a.inc") return UnicodeString(u"PrintLn('from the event');\n{$I 'b.inc'}");
        if (name == u"b.inc") return UnicodeString(u"PrintLn('nested');");
        return {};
    };
    EXPECT_EQ(run(configuration, "{$I 'a.inc'}\nPrintLn('after');"), "from the event\r\nnested\r\nafter\r\n");
}

TEST(Directives, TheWorkingDirectoryIsNotSearched) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "plumet-directives-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "here.inc") << "PrintLn('found');\n";
    const std::filesystem::path previous = std::filesystem::current_path();
    // Both runs happen inside the folder that holds the file, so the script path is the one
    // difference between them.
    std::filesystem::current_path(folder);
    TcwsConfiguration withoutPaths;
    const std::string notFound = run(withoutPaths, "{$I 'here.inc'}");
    TcwsConfiguration withPath;
    withPath.ScriptPaths.push_back(UnicodeString::fromUtf8(folder.string()));
    const std::string found = run(withPath, "{$I 'here.inc'}");
    // The current directory belongs to the whole process, so it is put back for later tests, and
    // before the folder is removed, since Windows refuses to delete a directory that is some
    // process's current one.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(notFound, "Compile Error: Could not find file \"here.inc\" on input paths [line: 1, column: 2]\r\n");
    EXPECT_EQ(found, "found\r\n");
}

// Conditional names ignore case: "Release" from the configuration satisfies both RELEASE in IFDEF
// and 'release' in Defined.
TEST(Directives, ConditionalsOfTheConfiguration) {
    TcwsConfiguration configuration;
    configuration.Conditionals.push_back(UnicodeString(u"Release"));
    EXPECT_EQ(run(configuration, "{$IFDEF RELEASE}PrintLn('release');{$ENDIF}{$IF Defined('release')}PrintLn('again');{$ENDIF}"),
              "release\r\nagain\r\n");
}

// Include files that include one another under ever new names end, never overflow the stack.
TEST(Directives, IncludesNestedDeeplyEnd) {
    TcwsConfiguration configuration;
    // The text for f includes fx, the text for fx includes fxx, and so on. No name comes twice, so
    // a check for repeated names would not end the chain; the nesting depth has to be limited.
    configuration.OnInclude = [](const UnicodeString& name, UnicodeString& location) -> UnicodeString {
        location = name;
        return u"{$I '" + name + u"x'}";
    };
    const std::string messages = run(configuration, "{$I 'f'}");
    EXPECT_NE(messages.find("Include files nested too deeply"), std::string::npos) << messages;
}

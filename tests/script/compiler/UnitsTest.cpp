/*
 * Compiles small scripts whose units come from a configured host list, a source hook or a script
 * folder, and checks the messages, search order and run order that result. A test fills a
 * UnitsSetup first, then calls compile to look into the program, or run to get messages and output
 * as one text. Each call uses a new compiler over the same configuration, so one setup can serve
 * several scripts. The expected positions count lines and columns from one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../util/TempDirectory.h"
#include "script/compiler/cwsCompiler.h"
#include "script/lib/cwsDefaultUnit.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsUnitSymbols.h"
#include "script/util/cwsFileSystem.h"
#include "script/util/cwsStream.h"

using namespace cws;

namespace {

struct HostUnit {
    const char16_t* name;
    std::vector<UnicodeString> dependencies;
    const char16_t* deprecation = u"";
    bool alwaysVisible = false;
};

// A configuration with the output routines and the given host units, whose need-unit hook
// answers the given sources by name.
struct UnitsSetup {
    TcwsConfiguration configuration;
    // The map compares keys by exact spelling, so an entry is found only under the spelling the
    // compiler asks with.
    std::map<std::u16string, std::pair<std::u16string, std::u16string>> sources;  // name: text, location

    explicit UnitsSetup(const std::vector<HostUnit>& hosts = {}, uint32_t extraOptions = 0) {
        // Added to the options a default configuration already has, not put in their place.
        configuration.CompilerOptions |= extraOptions;
        configuration.Units.push_back({UnicodeString(u"Default"), BuildDefaultUnitTable()});
        for (const HostUnit& host : hosts)
            configuration.Units.push_back({UnicodeString(host.name), makeRef<TStaticSymbolTable>(), host.dependencies,
                                           UnicodeString(host.deprecation), host.alwaysVisible});
        // The hook keeps this object's address, so a setup has to stay where it was built: the
        // hook of a copy would still read the first object's sources. Sources may be added after
        // construction, because the lookup happens when the compiler asks. For an unlisted name
        // the text comes back empty and the location is left untouched.
        configuration.OnNeedUnit = [this](const UnicodeString& name, UnicodeString& location) -> UnicodeString {
            auto found = sources.find(std::u16string(name.view()));
            if (found == sources.end()) return {};
            location = UnicodeString(found->second.second);
            return UnicodeString(found->second.first);
        };
    }

    Ref<TcwsMainProgram> compile(std::u16string_view text, std::u16string_view mainFileName = {}) {
        TcwsCompiler compiler;
        return compiler.Compile(UnicodeString(text), configuration, UnicodeString(mainFileName));
    }

    // Compile messages, then, without errors, the run's messages and output.
    std::string run(std::u16string_view text, std::u16string_view mainFileName = {}) {
        Ref<TcwsMainProgram> program = compile(text, mainFileName);
        std::string compileText = program->CompileMessages().InfoText().toUtf8();
        // A program with errors is not run, so an expected text made of compile messages alone
        // also shows that nothing was executed.
        if (program->CompileMessages().HasErrors()) return compileText;
        auto execution = program->RunNewExecution();
        return compileText + execution->RunMessages().InfoText().toUtf8() + execution->Output().ToText().toUtf8();
    }
};

// The units the root table searches, first searched first.
std::vector<std::string> searchOrder(const TcwsMainProgram& program) {
    std::vector<std::string> names;
    // Parent 0 is the first one searched. Parents that are not unit tables, or that have no owner
    // unit, are left out, so the list may be shorter than ParentCount.
    for (int i = 0; i < program.RootTable->ParentCount(); ++i)
        if (auto* unitTable = dynamic_cast<const TUnitSymbolTable*>(program.RootTable->Parent(i)); unitTable && unitTable->OwnerUnit)
            names.push_back(unitTable->OwnerUnit->Name.toUtf8());
    return names;
}

} // namespace

TEST(Units, MainUnitNameIsCheckedAgainstTheMainFileName) {
    struct Case { const char16_t* fileName; const char* expected; };
    // Folder and extension do not count: /some/folder/U.pas agrees with U, while U/Other.pas does
    // not, since only the last part is compared. Without a file name there is no check. A
    // difference in case alone gives a hint, any other a warning. Column 6 is where U stands after
    // "unit ".
    const Case cases[] = {
        {u"", ""},
        {u"U.pas", ""},
        {u"/some/folder/U.pas", ""},
        {u"U", ""},
        {u"u.pas", "Hint: Unit name case does not match file name [line: 1, column: 6]\r\n"},
        {u"Other.pas", "Warning: Unit name does not match file name [line: 1, column: 6]\r\n"},
        {u"U/Other.pas", "Warning: Unit name does not match file name [line: 1, column: 6]\r\n"},
    };
    for (const Case& c : cases) {
        UnitsSetup setup;
        Ref<TcwsMainProgram> program = setup.compile(u"unit U; interface implementation end.", c.fileName);
        EXPECT_EQ(program->CompileMessages().InfoText().toUtf8(), c.expected) << UnicodeString(c.fileName);
    }
}

TEST(Units, DottedUnitNamesAndDeprecatedUnits) {
    UnitsSetup setup;
    // The directive is accepted in two places: before the semicolon that ends the unit name, here
    // with a text, and after it, as in Old below, without one.
    setup.sources[u"Text.Tools"] = {u"unit Text.Tools deprecated 'use Strings'; interface const Dash = '-'; implementation end.",
                                   u"/lib/Text.Tools.pas"};
    setup.sources[u"Old"] = {u"unit Old; deprecated; interface implementation end.", u""};
    // The warnings point at the names in the uses clause, Text.Tools at column 6 and Old at 18.
    // The type error at the := in column 38 prevents the run but does not suppress the warnings.
    EXPECT_EQ(setup.run(u"uses Text.Tools, Old; var i: Integer := 'x';"),
              "Warning: \"Text.Tools\" has been deprecated: use Strings [line: 1, column: 6]\r\n"
              "Warning: \"Old\" has been deprecated [line: 1, column: 18]\r\n"
              "Syntax Error: Incompatible types: Cannot assign \"String\" to \"Integer\" [line: 1, column: 38]\r\n");
    EXPECT_EQ(setup.run(u"uses Text.Tools; PrintLn(Dash);"),
              "Warning: \"Text.Tools\" has been deprecated: use Strings [line: 1, column: 6]\r\n-\r\n");
}

TEST(Units, NeedUnitLocationGivesTheNameItsCase) {
    UnitsSetup setup;
    // The script asks for "tools", while the location and the unit's own header both say Tools.
    // The difference in case costs a hint only, and the unit is still compiled.
    setup.sources[u"tools"] = {u"unit Tools; interface const X = 1; implementation end.", u"/lib/Tools.pas"};
    Ref<TcwsMainProgram> program = setup.compile(u"uses tools; PrintLn(X);");
    EXPECT_EQ(program->CompileMessages().InfoText().toUtf8(),
              "Hint: Unit name case does not match file name [line: 1, column: 6]\r\n");
    EXPECT_NE(program->Units.UnitNamed(u"Tools"), nullptr);
    // The lookup alone would not prove the spelling if it ignored case, so the stored name is
    // compared as well.
    EXPECT_EQ(program->Units.UnitNamed(u"Tools")->Name.toUtf8(), "Tools");
}

TEST(Units, ImplicitUnitsComeAfterTheirDependencies) {
    // Late is listed ahead of Early, which it needs, so the configured order cannot be the
    // registration order. Early has to be registered first, which puts Late in front of it in the
    // search.
    UnitsSetup setup({{u"Late", {UnicodeString(u"Early")}}, {u"Early", {}}});
    Ref<TcwsMainProgram> program = setup.compile(u"");
    EXPECT_EQ(program->CompileMessages().InfoText().toUtf8(), "");
    // Registered last, searched first.
    EXPECT_EQ(searchOrder(*program), (std::vector<std::string>{"Late", "Early", "Default", "Internal", "System"}));
}

TEST(Units, BrokenUnitListsAbort) {
    struct Case { std::vector<HostUnit> hosts; const char* expected; };
    // The names Twice and twice clash because case is ignored, and the message uses the spelling
    // of the second entry. None of these messages has a line or column, and none is followed by
    // the script's output.
    const Case cases[] = {
        {{{u"Twice", {}}, {u"twice", {}}}, "Syntax Error: Unit \"twice\" redeclared\r\n"},
        {{{u"Needy", {UnicodeString(u"Absent")}}},
         "Syntax Error: Unit \"Absent\" referenced in unit \"Needy\" not found\r\n"},
        {{{u"Chicken", {UnicodeString(u"Egg")}}, {u"Egg", {UnicodeString(u"Chicken")}}},
         "Syntax Error: Circular referencing units detected\r\n"},
    };
    for (const Case& c : cases) {
        UnitsSetup setup(c.hosts);
        EXPECT_EQ(setup.run(u"PrintLn('runs');"), c.expected);
    }
}

TEST(Units, ExplicitUnitUsesShowOnlyAlwaysVisibleUnits) {
    UnitsSetup setup({{u"Basics", {}, u"", true}}, coExplicitUnitUses);
    Ref<TcwsMainProgram> program = setup.compile(u"");
    // Default is configured too but not marked as always visible, so it is missing here and
    // PrintLn stays unknown until a script uses Default.
    EXPECT_EQ(searchOrder(*program), (std::vector<std::string>{"Basics", "Internal", "System"}));
    EXPECT_EQ(setup.run(u"PrintLn('x');"), "Syntax Error: Unknown name \"PrintLn\" [line: 1, column: 1]\r\n");
    EXPECT_EQ(setup.run(u"uses Default; PrintLn('x');"), "x\r\n");
}

TEST(Units, AMissingDependencyOfAUsedUnitNamesTheUnit) {
    // A main text that is a unit sees no configured unit implicitly, so the list is only
    // consulted when it uses one.
    UnitsSetup setup({{u"Needy", {UnicodeString(u"Absent")}}});
    // Needy starts at column 27 of the main text, so the message has a position, unlike the one
    // for a host unit that is pulled in implicitly.
    EXPECT_EQ(setup.run(u"unit Main; interface uses Needy; implementation end."),
              "Syntax Error: Unit \"Absent\" referenced in unit \"Needy\" not found [line: 1, column: 27]\r\n");
}

// Files that exist but cannot be opened, as an unreadable file is for a user without the right.
class UnreadableFileSystem final : public TcwsOSFileSystem {
protected:
    // Only opening is replaced. Finding the file still goes to the operating system's file system,
    // so the failure comes after the lookup has succeeded.
    std::unique_ptr<TStream> DoOpenFile(const UnicodeString&, TcwsFileOpenMode) override { return nullptr; }
};

class UnreadableFiles final : public TcwsCustomFileSystem {
public:
    Ref<IcwsFileSystem> AllocateFileSystem() override { return Ref<IcwsFileSystem>(new UnreadableFileSystem()); }
};

TEST(Units, AUnitFileThatCannotBeOpenedIsReportedAtTheUses) {
    cws::testing::TempDirectory folder;
    // The file really exists on disk, so that the error is about opening it and not about an
    // unknown unit.
    folder.write("Locked.pas", "unit Locked; interface implementation end.");
    UnreadableFiles files;
    UnitsSetup setup;
    // The configuration is given the address of files, which is therefore declared before the
    // setup and outlives it.
    setup.configuration.CompileFileSystem = &files;
    setup.configuration.ScriptPaths.push_back(UnicodeString::fromUtf8(folder.path().string()));
    EXPECT_EQ(setup.run(u"uses Locked;\nPrintLn(1);"),
              "Syntax Error: Cannot open file \"" + folder.file("Locked.pas") + "\" [line: 1, column: 6]\r\n");
}

TEST(Units, UsesMovesAKnownUnitToTheFrontOfTheSearch) {
    UnitsSetup setup;
    setup.sources[u"A"] = {u"unit A; interface const Which = 'A'; implementation end.", u""};
    setup.sources[u"B"] = {u"unit B; interface const Which = 'B'; implementation end.", u""};
    // Both units declare Which. B is used last and is searched first, so its constant hides that
    // of A; naming A again in a second clause brings A back to the front.
    EXPECT_EQ(setup.run(u"uses A, B; PrintLn(Which);"), "B\r\n");
    EXPECT_EQ(setup.run(u"uses A, B; uses A; PrintLn(Which);"), "A\r\n");
}

TEST(Units, StartAndEndOrderFollowsUse) {
    UnitsSetup setup;
    // Builds a unit that prints when it starts and when it ends. An empty second argument leaves
    // out the uses clause, and the empty location means that no file name is there to compare.
    auto unit = [](std::u16string name, std::u16string uses) {
        std::u16string clause = uses.empty() ? u"" : u"uses " + uses + u";";
        return std::make_pair(u"unit " + name + u"; interface " + clause + u" implementation initialization PrintLn('start " +
                                  name + u"'); finalization PrintLn('end " + name + u"'); end.",
                              std::u16string());
    };
    // Top uses Middle uses Bottom; Side stands alone.
    setup.sources[u"Top"] = unit(u"Top", u"Middle");
    setup.sources[u"Middle"] = unit(u"Middle", u"Bottom");
    setup.sources[u"Bottom"] = unit(u"Bottom", u"");
    setup.sources[u"Side"] = unit(u"Side", u"");
    // Bottom and Middle start before Side, although the script names Side first, and a unit starts
    // after the one it uses. The end order is the exact reverse, so a unit can still rely on its
    // dependencies while it finalizes.
    EXPECT_EQ(setup.run(u"uses Side, Top; PrintLn('main');"),
              "start Bottom\r\nstart Middle\r\nstart Side\r\nstart Top\r\nmain\r\n"
              "end Top\r\nend Side\r\nend Middle\r\nend Bottom\r\n");
}

TEST(Units, AnInitializationErrorStopsTheRunButFinalizationRuns) {
    UnitsSetup setup;
    setup.sources[u"Fragile"] = {u"unit Fragile; interface implementation var Zero: Integer;"
                                 u" initialization PrintLn(1 div Zero); finalization PrintLn('cleaned up'); end.",
                                 u""};
    // Zero is not assigned and so holds 0. Column 84 is the div inside Fragile, and the message
    // names that unit. The main text does not print, but the finalization still does.
    EXPECT_EQ(setup.run(u"uses Fragile; PrintLn('main');"),
              "Runtime Error: Division by zero [line: 1, column: 84, file: Fragile]\r\ncleaned up\r\n");
}

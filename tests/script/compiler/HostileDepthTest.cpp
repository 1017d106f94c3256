// Macros whose nesting would exhaust the native stack end in a clean error, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "script/compiler/cwsCompiler.h"
#include "script/lib/cwsDefaultUnit.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsSymbolTable.h"

using namespace cws;

namespace {

struct DepthSetup {
    TcwsConfiguration configuration;
    std::string nestedUnit;     // the unit Nested
    std::u16string unitPrefix;  // units named prefix + number use the next one, up to unitCount
    int unitCount = 0;

    DepthSetup() {
        configuration.Units.push_back({UnicodeString(u"Default"), BuildDefaultUnitTable()});
        configuration.OnNeedUnit = [this](const UnicodeString& name, UnicodeString& location) -> UnicodeString {
            location = name + u".pas";
            if (name == u"Nested") return UnicodeString::fromUtf8(nestedUnit);
            const int n = std::stoi(name.substr(unitPrefix.size()).toUtf8());
            UnicodeString text = u"unit " + name + u";\ninterface\n";
            if (n + 1 < unitCount) text += u"uses " + UnicodeString(unitPrefix) + UnicodeString::fromUtf8(std::to_string(n + 1)) + u";\n";
            return text + u"implementation\nend.\n";
        };
    }

    std::string run(const std::string& source) {
        TcwsCompiler compiler;
        Ref<TcwsMainProgram> program = compiler.Compile(UnicodeString::fromUtf8(source), configuration);
        std::string text = program->CompileMessages().InfoText().toUtf8();
        if (program->CompileMessages().HasErrors()) return text;
        auto execution = program->RunNewExecution();
        return text + execution->RunMessages().InfoText().toUtf8() + execution->Output().ToText().toUtf8();
    }
};

std::string repeat(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\r')); }

} // namespace

TEST(HostileDepth, CompilerConstructsAreBoundedByTheNestingLimit) {
    DepthSetup setup;
    EXPECT_EQ(setup.run("var s := 'abc';\nPrintLn(s" + repeat("[1]", 30000) + ");"),
              "Syntax Error: Nesting too deep (at most 512 levels) [line: 2, column: 1540]\r\n");
    setup.unitPrefix = u"Chain";
    setup.unitCount = 3000;
    EXPECT_EQ(firstLine(setup.run("uses Chain0;\nPrintLn(1);")),
              "Syntax Error: Nesting too deep (at most 512 levels) [line: 3, column: 6, file: Chain511 (Chain511.pas)]");
    // Routines nest in a unit's implementation.
    setup.nestedUnit = "unit Nested;\ninterface\nimplementation\n" + repeat("procedure P;\n", 5000) +
                       repeat("begin end;\n", 5000) + "end.\n";
    EXPECT_EQ(firstLine(setup.run("uses Nested;\nPrintLn(1);")),
              "Syntax Error: Nesting too deep (at most 512 levels) [line: 517, column: 1, file: Nested (Nested.pas)]");
}

TEST(HostileDepth, DeepExpressionsInDeepRecursionStopWithARecursionError) {
    // The call sits at the bottom of 4,000 nested additions, so every level of the recursion
    // holds thousands of native frames: the configured depth alone would not stop it in time.
    DepthSetup setup;
    const std::string macro = "function F(n: Integer): Integer;\nbegin\n  if n <= 0 then Result := 0 else Result := F(n - 1)" +
                              repeat(" * 1 + 1", 2000) + ";\nend;\nPrintLn(F(1020));";
    EXPECT_EQ(firstLine(setup.run(macro)), "Runtime Error: Maximal recursion exceeded (1024 calls) [line: 3, column: 45]");
}

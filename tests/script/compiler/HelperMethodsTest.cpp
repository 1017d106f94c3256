/*
 * Checks that functions can be called in method form on plain values such as integers and strings.
 * Three small built-ins are registered under a function name and a method name, and the helper
 * makes sure of that before it compiles and runs a macro. The tests then compare the printed
 * results, or the compile error when the value's type has no such method.
 */
#include <gtest/gtest.h>

#include "script/compiler/cwsCompiler.h"
#include "script/lib/cwsDefaultUnit.h"
#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsSymbolTable.h"

using namespace cws;

namespace {

class TScaleFunc final : public TInternalMagicIntFunction {
public:
    // In method form the value before the dot arrives as argument 0 and the arguments in
    // parentheses follow, so i.Scaled(3) with i = 21 multiplies 21 by 3.
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return args.AsInteger(0) * args.AsInteger(1); }
};

class TDescribeIntegerFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return u"int " + args.AsString(0); }
};

class TDescribeStringFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return u"str " + args.AsString(0); }
};

// Registered once, before the configuration below builds its internal unit.
void registerTestBuiltins() {
    static bool done = [] {
        // Parameters are listed as pairs of name and type, and "by=2" gives the second one a
        // default. So i.Scaled yields 42 for 21, and TestScale(5) yields 10.
        DeclareBuiltin(&MagicFunction<TScaleFunc>, u"TestScale", {u"v", u"Integer", u"by=2", u"Integer"}, u"Integer",
                       bfPure, u"Scaled");
        // Both TestDescribe functions carry bfOverloaded, since they share the function name as
        // well as the method name.
        DeclareBuiltin(&MagicFunction<TDescribeIntegerFunc>, u"TestDescribe", {u"v", u"Integer"}, u"String",
                       bfOverloaded, u"Described");
        DeclareBuiltin(&MagicFunction<TDescribeStringFunc>, u"TestDescribe", {u"v", u"String"}, u"String",
                       bfOverloaded, u"Described");
        return true;
    }();
    (void)done;
}

std::string run(std::u16string_view source) {
    registerTestBuiltins();
    TcwsConfiguration configuration;
    configuration.Units.push_back({UnicodeString(u"Default"), BuildDefaultUnitTable()});
    TcwsCompiler compiler;
    Ref<TcwsMainProgram> program = compiler.Compile(UnicodeString(source), configuration);
    std::string compileText = program->CompileMessages().InfoText().toUtf8();
    if (program->CompileMessages().HasErrors()) return compileText;
    auto execution = program->RunNewExecution();
    return compileText + execution->RunMessages().InfoText().toUtf8() + execution->Output().ToText().toUtf8();
}

} // namespace

TEST(HelperMethods, ABuiltinWithAMethodNameIsAMethodOfItsFirstParametersType) {
    EXPECT_EQ(run(u"var i := 21; PrintLn(i.Scaled, ' ', i.Scaled(3), ' ', TestScale(5));"), "42 63 10\r\n");
    // Overloads with one method name are told apart by the value's type.
    EXPECT_EQ(run(u"var n := 7; var s := 'x'; PrintLn(n.Described, ' ', s.Described);"), "int 7 str x\r\n");
    // A Float value is not offered the method of an Integer parameter. The column is that of the
    // name after the dot.
    EXPECT_EQ(run(u"var f := 1.5; PrintLn(f.Scaled);"),
              "Syntax Error: There is no accessible member with name \"Scaled\" for type Float [line: 1, column: 25]\r\n");
}

TEST(HelperMethods, StringsHaveLengthLowAndHigh) {
    // Empty parentheses are allowed but not needed, and Low is 1 because string indexes start
    // there.
    EXPECT_EQ(run(u"var s := 'hello'; PrintLn(s.Length, ' ', s.Low, ' ', s.High());"), "5 1 5\r\n");
    EXPECT_EQ(run(u"var s := 'hello'; PrintLn(s.Length(1));"),
              "Syntax Error: No parameters expected [line: 1, column: 36]\r\n");
}

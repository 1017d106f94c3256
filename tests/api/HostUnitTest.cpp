/*
 * Builds units of host classes, records, constants and functions, compiles short scripts against
 * them and checks the text that comes back. The path is the same in most tests: a unit is filled,
 * run hands it to an engine, and the compile messages or the output with its run messages return
 * as one string to search. The tests of THostUnit vary what a unit declares and when it is built.
 * The test of TProgramInfo keeps the unit simple and varies the handler of Probe, which reads and
 * writes the data of the script that called it.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/HostUnit.h"
#include "api/cwsComp.h"
#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsProgramInfo.h"
#include "script/util/cwsExceptions.h"

using cws::UnicodeString;
using cws::Variant;
using plumet::THostClass;
using plumet::THostUnit;

namespace {

// Compile messages when there is an error, otherwise what the run printed and reported.
std::string run(THostUnit& unit, std::u16string_view source) {
    // The engine lives for this one call, so whatever it keeps from a compilation cannot reach the
    // next case. State held by the unit itself does carry over when a test passes the same unit
    // twice.
    plumet::TCorvidWebScript engine;
    engine.Config.Units.push_back(unit.HostUnit());
    cws::Ref<cws::TcwsMainProgram> program = engine.CompileText(UnicodeString(source));
    // A program with compile errors is never executed, so a case that expects a fault of the unit
    // gets the compile messages and no output mixed in.
    if (program->CompileMessages().HasErrors()) return program->CompileMessages().InfoText().toUtf8();
    auto execution = program->RunNewExecution();
    // Output comes before the run messages. A script that fails halfway therefore still shows what
    // it printed, and a case can look for the run-time error in the same string.
    std::string text = execution->Output().ToText().toUtf8() + execution->RunMessages().InfoText().toUtf8();
    // Carriage returns go so that expected texts can be written with a plain \n, as in "13\n",
    // whichever line break PrintLn wrote.
    std::erase(text, '\r');
    return text;
}

// A unit with the procedure Probe, whose handler is the test's.
struct TProbeUnit {
    // With params given, Probe takes one parameter x of that type. The "@" makes it a var
    // parameter, which is what lets a handler write to the caller's variable.
    explicit TProbeUnit(cws::THostFunctionHandler handler, const char16_t* params = u"") : unit(u"ProbeUnit") {
        cws::TParamArray list;
        // An empty type name leaves the list empty, and Probe then takes no arguments.
        if (*params) list = cws::ParseParamStrings({u"@x", params});
        // The empty third value is the result type, which makes Probe a procedure. The handler
        // came in by value and can be moved on.
        unit.Functions.push_back({u"Probe", list, {}, std::move(handler)});
    }
    THostUnit unit;
};

// Sets just a name and an ancestor. The ancestor is a name too, not a class object, so a test can
// point at a class that is declared later or does not exist at all.
THostClass plainClass(const char16_t* name, const char16_t* ancestor = u"TObject") {
    THostClass cls(name);
    cls.Ancestor = UnicodeString(ancestor);
    return cls;
}

} // namespace

// Each fault of a unit's items is a compile error naming the unit and the item.
TEST(HostUnit, ItemFaultsNameTheUnitAndTheItem) {
    // Expected is a fragment to find in the messages. Describe fills an empty unit, either with
    // items directly or with an after-init event that does its work later, during the compilation.
    struct TCase {
        const char* Expected;
        std::function<void(THostUnit&)> Describe;
    };
    // A message runs from the unit to the item to the fault. RegisterInstance belongs to no item,
    // so its faults name the unit alone. In the circular class case TA needs TB first and TB needs
    // TA again; the fault shows up while TB is being built, so the message names TB as the item
    // and TA as the symbol. The record R fails in the same way by holding a field of its own type.
    const TCase cases[] = {
        {"TcwsUnit: \"U\" -- TcwsRecord: \"R\" -- Circular reference to symbol \"TcwsRecord:R\"",
         [](THostUnit& u) { u.Records = {{u"R", {{u"Next", u"R"}}}}; }},
        {"TcwsUnit: \"U\" -- TcwsFunction: \"F\" -- Name \"F\" already exists",
         [](THostUnit& u) { u.Functions = {{u"F", {}, {}, {}}, {u"F", {}, {}, {}}}; }},
        {"TcwsUnit: \"U\" -- TcwsFunction: \"F\" -- Previous symbol \"F\" not marked as overloaded",
         [](THostUnit& u) { u.Functions = {{u"F", {}, {}, {}}, {u"F", cws::ParseParamStrings({u"a", u"Integer"}), {}, {}, true}}; }},
        {"TcwsUnit: \"U\" -- TcwsClass: \"TA\" -- Superclass \"TNone\" not found",
         [](THostUnit& u) { u.Classes = {plainClass(u"TA", u"TNone")}; }},
        {"TcwsUnit: \"U\" -- TcwsClass: \"TB\" -- Circular reference to symbol \"TcwsClass:TA\"",
         [](THostUnit& u) { u.Classes = {plainClass(u"TA", u"TB"), plainClass(u"TB", u"TA")}; }},
        {"TcwsUnit: \"U\" -- TcwsClass: \"TA\" -- Class already defined",
         [](THostUnit& u) { u.Classes = {plainClass(u"TA"), plainClass(u"TA")}; }},
        {"TcwsUnit: \"U\" -- TcwsConstant: \"C\" -- DataType \"TFoo\" not found",
         [](THostUnit& u) { u.Constants = {{u"C", u"TFoo", Variant(int64_t(1))}}; }},
        {"TcwsUnit: \"U\" -- TcwsRecord: \"TA\" -- Name \"TA\" already exists",
         [](THostUnit& u) { u.Classes = {plainClass(u"TA")}; u.Records = {{u"TA", {}}}; }},
        {"TcwsUnit: \"U\" -- TcwsClass: \"TA\" -- ReadAccess \"GetX\" not found",
         [](THostUnit& u) {
             THostClass cls = plainClass(u"TA");
             // The fourth value names the read accessor. The class declares no member GetX, so
             // looking it up fails and the message names the class, not the property.
             cls.Properties = {{u"X", u"Integer", {}, u"GetX", {}}};
             u.Classes = {cls};
         }},
        {"TcwsUnit: \"U\" -- Name property must not be empty",
         [](THostUnit& u) { u.OnAfterInitUnitTable = [](THostUnit& unit) { static cws::THostObject host; unit.RegisterInstance(u"", u"TObject", host); }; }},
        {"TcwsUnit: \"U\" -- DataType \"TNone\" not found",
         [](THostUnit& u) { u.OnAfterInitUnitTable = [](THostUnit& unit) { static cws::THostObject host; unit.RegisterInstance(u"I", u"TNone", host); }; }},
        {"TcwsUnit: \"U\" -- AutoInstantiate is true but DataType \"Integer\" is not a class",
         [](THostUnit& u) { u.OnAfterInitUnitTable = [](THostUnit& unit) { static cws::THostObject host; unit.RegisterInstance(u"I", u"Integer", host); }; }},
        {"TcwsUnit: \"U\" -- Name \"I\" already exists",
         [](THostUnit& u) {
             u.OnAfterInitUnitTable = [](THostUnit& unit) {
                 // A static object is still there after the event has returned, so the registered
                 // instance never refers to something that went out of scope.
                 static cws::THostObject host;
                 unit.RegisterInstance(u"I", u"TObject", host);
                 // The first registration succeeds and takes the name I, so it is this second one
                 // that fails.
                 unit.RegisterInstance(u"I", u"TObject", host);
             };
         }},
    };
    for (const TCase& c : cases) {
        // A new unit for each case keeps the items and events of earlier cases out.
        THostUnit unit(u"U");
        c.Describe(unit);
        // The script is valid and uses nothing from the unit, so the error that is looked for has
        // to come from building the unit.
        const std::string text = run(unit, u"PrintLn(1);");
        EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Expected << "\n" << text;
    }
    // Without a name there is nothing to put after TcwsUnit, so this message names the missing
    // property instead.
    THostUnit unnamed(u"");
    EXPECT_NE(run(unnamed, u"PrintLn(1);").find("Property THostUnit.UnitName is undefined"), std::string::npos);
}

// Classes name each other in any order, an ancestor declared later is built first, overloaded
// functions share their name, and constants and records are there.
TEST(HostUnit, ItemsBuildInAnyOrder) {
    THostUnit unit(u"U");
    // TPair has a field of type TInner, which is listed after it, so building in list order would
    // not find the type.
    unit.Records = {{u"TPair", {{u"A", u"TInner"}, {u"B", u"String"}}}, {u"TInner", {{u"N", u"Integer"}}}};
    // TLeaf comes before its ancestor TBase for the same reason.
    unit.Classes = {plainClass(u"TLeaf", u"TBase"), plainClass(u"TBase")};
    unit.Constants = {{u"Answer", u"Integer", Variant(int64_t(42))}, {u"Greeting", u"String", Variant(UnicodeString(u"hi"))}};
    // Parameters are counted from 0, so ParamInteger(0) is n.
    auto twice = [](cws::TProgramInfo& info) { info.SetResultInteger(info.ParamInteger(0) * 2); };
    auto joined = [](cws::TProgramInfo& info) { info.SetResultText(info.ParamText(0) + info.ParamText(0)); };
    // The last value marks a function as overloaded, and both entries carry it. If the first
    // lacked it, the second would fail as "not marked as overloaded", as the fault cases above
    // show.
    unit.Functions = {{u"Twice", cws::ParseParamStrings({u"n", u"Integer"}), u"Integer", twice, true},
                      {u"Twice", cws::ParseParamStrings({u"s", u"String"}), u"String", joined, true}};
    // PrintLn puts nothing between its arguments, hence the ' ' items. Twice(3) picks the Integer
    // version and gives 6, Twice('ab') the String version and gives abab, which print together as
    // 6abab.
    EXPECT_EQ(run(unit, u"var p: TPair; p.A.N := 3; PrintLn(TLeaf.Create is TBase, ' ', Answer, Greeting, ' ', "
                        u"Twice(p.A.N), Twice('ab'), ' ', TLeaf.ClassParent.ClassName);"),
              "True 42hi 6abab TBase\n");
}

// A unit built for every compilation runs its after-init event each time; a static one once.
TEST(HostUnit, StaticSymbolsAreBuiltOnce) {
    for (bool isStatic : {false, true}) {
        THostUnit unit(u"U");
        unit.StaticSymbols = isStatic;
        int built = 0;
        unit.OnAfterInitUnitTable = [&built](THostUnit&) { ++built; };
        plumet::TCorvidWebScript engine;
        // One engine serves all three compilations, so a difference in the count comes from
        // StaticSymbols and not from a new engine.
        engine.Config.Units.push_back(unit.HostUnit());
        // Compiling is enough to build the symbols, so the programs are dropped without being run.
        for (int i = 0; i < 3; ++i) engine.CompileText(u"PrintLn(1);");
        EXPECT_EQ(built, isStatic ? 1 : 3);
    }
}

// RegisterInstance outside the after-init event has no table to add to.
TEST(HostUnit, RegisterInstanceOutsideTheEventFails) {
    THostUnit unit(u"U");
    cws::THostObject host;
    // The call is made directly and not during a compilation, so the exception reaches the caller.
    // Inside the event a failure of RegisterInstance ends up as a compile error instead.
    EXPECT_THROW(unit.RegisterInstance(u"I", u"TObject", host), cws::Exception);
}

// The accessors of a host call: parameters, the result, the program's variables and what they hold.
TEST(ProgramInfo, HandlersReachScriptData) {
    struct TCase {
        const char16_t* Source;
        const char* Expected;
        std::function<void(cws::TProgramInfo&)> Handler;
    };
    // Makes a handler that writes one value into the variable called name. Both are captured by
    // copy, because the handler runs long after set has returned.
    auto set = [](const char16_t* name, Variant value) {
        return [name, value](cws::TProgramInfo& info) { info.Vars(name)->SetValue(value); };
    };
    // An error raised in a handler ends the script and appears in its run messages, which is why
    // some cases expect an error text and others printed output. Vars reaches the script's own
    // variables as well as the parameter: g is never passed to Probe, yet x becomes g + 1 = 6.
    // Probe has one parameter, so index 1 is already out of range.
    const TCase cases[] = {
        // A var parameter is the caller's variable; a string written into an Integer is converted.
        {u"var x: Integer := 1; Probe(x); PrintLn(x + 1);", "13\n", set(u"x", Variant(UnicodeString(u"12")))},
        {u"var x: Integer; Probe(x);", "Could not cast variant from String to Integer", set(u"x", Variant(UnicodeString(u"twelve")))},
        {u"var g: Integer := 5; var x: Integer; Probe(x); PrintLn(x);", "6\n",
         [](cws::TProgramInfo& info) { info.SetIntegerOf(u"x", info.IntegerOf(u"g") + 1); }},
        {u"var x: Integer; Probe(x);", "Incorrect parameter index 1", [](cws::TProgramInfo& info) { info.ParamInteger(1); }},
        {u"var x: Integer; Probe(x);", "Variable \"nope\" not found", [](cws::TProgramInfo& info) { info.Vars(u"nope"); }},
        // Records: fields by name, cells as data.
        {u"type TR = record A: Integer; B: String; end; var r: TR; var x: Integer; Probe(x); PrintLn(r.A, r.B, x);", "7seven2\n",
         [](cws::TProgramInfo& info) {
             auto r = info.Vars(u"r");
             r->Member(u"A")->AssignInteger(7);
             r->Member(u"B")->AssignText(u"seven");
             // The record has one cell for A and one for B, so the size is 2 and the line printed
             // is 7, seven and 2 run together.
             info.SetIntegerOf(u"x", int64_t(r->Data().size()));
         }},
        {u"type TR = record A, B: Integer; end; var r: TR; var x: Integer; Probe(x);", "To write values of type \"TR\" use .Data",
         [](cws::TProgramInfo& info) { info.Vars(u"r")->SetValue(Variant(int64_t(1))); }},
        // Dynamic arrays: elements within bounds, the length, and data that may empty the array.
        {u"var a: array of Integer := [1, 2, 3]; var x: Integer; Probe(x);", "Upper bound exceeded! Index 3",
         [](cws::TProgramInfo& info) { const int64_t i[] = {3}; info.Vars(u"a")->Element(i); }},
        {u"var a: array of Integer := [1, 2, 3]; var x: Integer; Probe(x);", "Lower bound exceeded! Index -1",
         [](cws::TProgramInfo& info) { const int64_t i[] = {-1}; info.Vars(u"a")->Element(i); }},
        {u"var a: array of Integer := [1, 2, 3]; var x: Integer; Probe(x); PrintLn(a.Length, ' ', a[1], ' ', x);", "5 20 3\n",
         [](cws::TProgramInfo& info) {
             auto a = info.Vars(u"a");
             const int64_t i[] = {1};
             a->Element(i)->AssignInteger(20);
             // This has to be read before the length is changed. High is 2 here, which gives x =
             // 3; after the next statement x would become 5.
             info.SetIntegerOf(u"x", a->Member(u"high")->ValueInteger() + 1);
             a->Member(u"length")->AssignInteger(5);
         }},
        {u"var a: array of Integer := [1, 2, 3]; var x: Integer; Probe(x); PrintLn(a.Length);", "0\n",
         [](cws::TProgramInfo& info) { info.Vars(u"a")->SetData({}); }},
        // Static arrays keep their declared bounds.
        {u"var s: array [2..4] of Integer; var x: Integer; Probe(x); PrintLn(s[4], x);", "94\n",
         [](cws::TProgramInfo& info) {
             // The index is one of the declared bounds and not an offset from 0: 4 is the last
             // element of [2..4], and high is 4 as well, so the output is 9 followed by 4.
             const int64_t i[] = {4};
             info.Vars(u"s")->Element(i)->AssignInteger(9);
             info.SetValueOf(u"x", info.Vars(u"s")->Member(u"high")->Value());
         }},
        // Associative arrays: only a count of 0 may be written.
        {u"var m: array [String] of Integer; m['a'] := 1; var x: Integer; Probe(x); PrintLn(m.Count);", "0\n",
         [](cws::TProgramInfo& info) { info.Vars(u"m")->Member(u"count")->AssignInteger(0); }},
        {u"var m: array [String] of Integer; var x: Integer; Probe(x);", "Incorrect parameter value",
         [](cws::TProgramInfo& info) { info.Vars(u"m")->Member(u"count")->AssignInteger(1); }},
        // Objects and routines.
        {u"type TC = class F: Integer; end; var o: TC; var x: Integer; Probe(x); o := TC.Create; Probe(x); PrintLn(x, ' ', o.F);", "1 4\n",
         [](cws::TProgramInfo& info) {
             auto o = info.Vars(u"o");
             // Probe runs twice. At the first call o is still nil, so the handler sets x to 1 and
             // leaves the fields alone; at the second there is an object, and F becomes 4.
             if (o->ValueText() == u"(nil)") info.SetIntegerOf(u"x", 1);
             else o->Member(u"F")->AssignInteger(4);
         }},
        {u"function Twice(n: Integer): Integer; begin Result := 2 * n; end; var x: Integer; Probe(x); PrintLn(x);", "42\n",
         [](cws::TProgramInfo& info) {
             const Variant args[] = {Variant(int64_t(21))};
             // Call returns an accessor for the result, so Value is still needed to get 42 out of
             // it.
             info.SetValueOf(u"x", info.Func(u"Twice")->Call(args)->Value());
         }},
        {u"function Twice(n: Integer): Integer; begin Result := 2 * n; end; var x: Integer; Probe(x);",
         "Invalid number of parameters (2 instead of 1) to call function Twice",
         [](cws::TProgramInfo& info) {
             // The arguments are counted when the call is made, and the message gives the number
             // passed before the number declared.
             const Variant args[] = {Variant(int64_t(1)), Variant(int64_t(2))};
             info.Func(u"Twice")->Call(args);
         }},
    };
    for (const TCase& c : cases) {
        // "Integer" gives Probe the var parameter x, which matches the variable x that the sources
        // declare.
        TProbeUnit probe(c.Handler, u"Integer");
        const std::string text = run(probe.unit, c.Source);
        // The source is printed as UTF-8 because a char16_t string cannot be written to a narrow
        // stream.
        EXPECT_NE(text.find(c.Expected), std::string::npos) << cws::UnicodeString(c.Source).toUtf8() << "\n" << text;
    }
}

/*
 * Gives scripts the routines that test, clear, convert and name variants, along with the TVarType
 * enumeration. Each routine is a small class whose evaluation method reads its arguments from the
 * expression list; the registration function at the end binds these classes to script names and
 * signatures. One table of kind names and codes feeds both the enumeration and the text of
 * conversion errors. Strings need care throughout: the engine's own string tag is reported to
 * scripts as 258, and 258 is also the code that asks for a string.
 */
#include "script/lib/cwsVariantFunctions.h"

#include <iterator>

#include "script/base/cwsErrors.h"
#include "script/lib/cwsFunctions.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsNumberText.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

// One kind as scripts see it. Each name must start with "var", because kindName cuts off the first
// three characters.
struct TVarTypeElement {
    const char16_t* Name;
    int64_t Value;
};

// The elements of TVarType in declaration order.
constexpr TVarTypeElement kVarTypes[] = {
    {u"varEmpty", 0},      {u"varNull", 1},      {u"varSmallint", 2},   {u"varInteger", 3},   {u"varSingle", 4},
    {u"varDouble", 5},     {u"varCurrency", 6},  {u"varDate", 7},       {u"varOleStr", 8},    {u"varDispatch", 9},
    {u"varError", 10},     {u"varBoolean", 11},  {u"varVariant", 12},   {u"varUnknown", 13},  {u"varShortInt", 16},
    {u"varByte", 17},      {u"varWord", 18},     {u"varLongWord", 19},  {u"varInt64", 20},    {u"varStrArg", 72},
    {u"varString", 258},   {u"varAny", 257},     {u"varTypeMask", 4095}, {u"varArray", 8192}, {u"varByRef", 16384},
};

// The engine keeps strings as UTF-16, which the variant kinds call varString.
int64_t kindCode(const Variant& v) { return v.tag() == varUString ? 258 : int64_t(v.tag()); }

// Writes an empty variant back through the argument expression, so the argument has to be
// something that can be assigned to; the "@" in its declaration goes with that.
class TVarClearFunc final : public TInternalMagicProcedure {
public:
    void DoEvalProc(const TExprBaseListExec& args) override { args.Expr(0)->StoreVariant(args.Exec, Variant()); }
};

// Selects the test at compile time, so that one class template serves all the VarIs... routines.
enum class TVarTest { Null, Empty, Clear, Array, Str, Numeric };

template <TVarTest Test>
class TVarTestFunc final : public TInternalMagicBoolFunction {
public:
    bool DoEvalAsBoolean(const TExprBaseListExec& args) override {
        // The argument is evaluated before the test is chosen, so its side effects happen even for
        // VarIsArray, whose answer is fixed.
        const Variant v = args.AsVariant(0);
        switch (Test) {
        case TVarTest::Null: return v.isNull();
        case TVarTest::Empty: return v.isEmpty();
        // Only the empty variant is clear: the engine never makes a cleared variant of another kind.
        case TVarTest::Clear: return v.isEmpty();
        // Nor does it make platform variant arrays.
        case TVarTest::Array: return false;
        case TVarTest::Str: return v.isString();
        // Only the 64-bit integer and the double count as numeric. A Boolean gives False, and so
        // does a string of digits such as "12", since the kind is tested and not the content.
        case TVarTest::Numeric: return v.tag() == varInt64 || v.tag() == varDouble;
        }
        // Reached by none of the listed tests; it gives the function a result on every path.
        return false;
    }
};

// Returns the variant's tag as its code, except that a string gives 258 (varString) instead of its
// internal tag.
class TVarTypeFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return kindCode(args.AsVariant(0)); }
};

// Gives the kind's name without its prefix: 258 becomes "String" and 3 becomes "Integer". A code
// missing from the table, such as 999, comes back as its digits.
UnicodeString kindName(int64_t code) {
    for (const TVarTypeElement& e : kVarTypes)
        if (e.Value == code) return UnicodeString(std::u16string_view(e.Name).substr(3));
    return intToText(code);
}

// The kinds the engine's variants can hold; any other is refused as the platform refuses a
// conversion it cannot make.
class TVarAsTypeFunc final : public TInternalMagicVariantFunction {
public:
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override {
        const Variant v = args.AsVariant(0);
        const int64_t kind = args.AsInteger(1);
        // The case numbers are codes from kVarTypes. Being listed there is not enough: varInteger
        // (3) has no case, so asking for it ends in the error below, with "Integer" as the target.
        // A new target kind needs a case here.
        switch (kind) {
        case 0: return Variant();
        case 1: return Variant::Null();
        case 5: return Variant(v.toFloat());
        case 11: return Variant(v.toBoolean());
        case 20: return Variant(v.toInt64());
        case 258: return Variant(v.toText());
        case 13:
            // An interface is passed through unchanged but never made from another kind, so any
            // other value leaves the switch and raises the error.
            if (v.tag() == varUnknown) return v;
            break;
        default: break;
        }
        // The source kind is named by Variant itself and the target by kindName, so an unknown
        // target code still yields a readable message.
        throw EVariantTypeCastError(u"Could not convert variant of type (" + UnicodeString(Variant::typeName(v.tag())) +
                                    u") into type (" + kindName(kind) + u")");
    }
};

class TVarToStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override { return args.AsVariant(0).toText(); }

    // A conversion that a simpler call does better.
    void CheckCall(TcwsCompileMessageList& messages, std::span<TTypedExpr* const> args,
                   std::span<const TScriptPos> positions) override {
        // Without a typed first argument there is nothing to judge, so no hint is given.
        if (args.empty() || !args[0] || !args[0]->Typ) return;
        const TTypeSymbol* type = args[0]->Typ->ResolvedType();
        // The hints depend on the static type of the argument. A Variant argument matches none of
        // the three, and that is the case the routine is meant for.
        if (dynamic_cast<const TBaseStringSymbol*>(type)) messages.ReportHint(positions[0], u"Redundant function call");
        else if (dynamic_cast<const TBaseIntegerSymbol*>(type))
            messages.ReportHint(positions[0], u"Prefer .ToString or IntToStr()");
        else if (dynamic_cast<const TBaseFloatSymbol*>(type))
            messages.ReportHint(positions[0], u"Prefer .ToString or FloatToStr()");
    }
};

// Builds the enumeration over Integer with explicit values, since the codes have gaps and are not
// in ascending order (258 stands before 257). Each element goes into the enumeration and also into
// the table itself, next to the type.
void declareVarType(TSystemSymbols& system, TSymbolTable& table) {
    auto varType = makeRef<TEnumerationSymbol>(UnicodeString(u"TVarType"), system.Types().TypInteger);
    for (const TVarTypeElement& e : kVarTypes) {
        auto element = makeRef<TElementSymbol>(e.Name, varType.get(), e.Value, true);
        varType->AppendElement(element);
        table.Adopt(element.get());
    }
    table.Adopt(varType.get());
}

} // namespace

// The signatures of VarType and VarAsType refer to TVarType by name, so the procedure that
// declares it is registered along with them. Parameter lists alternate name and type.
void RegisterVariantFunctions() {
    TInternalUnit::Instance().AddInitProcedure(&declareVarType);
    DeclareBuiltinProcedure(&MagicFunction<TVarClearFunc>, u"VarClear", {u"@v", u"Variant"}, bfOverloaded);
    DeclareBuiltin(&MagicFunction<TVarTestFunc<TVarTest::Null>>, u"VarIsNull", {u"v", u"Variant"}, u"Boolean");
    DeclareBuiltin(&MagicFunction<TVarTestFunc<TVarTest::Empty>>, u"VarIsEmpty", {u"v", u"Variant"}, u"Boolean");
    DeclareBuiltin(&MagicFunction<TVarTestFunc<TVarTest::Clear>>, u"VarIsClear", {u"v", u"Variant"}, u"Boolean");
    DeclareBuiltin(&MagicFunction<TVarTestFunc<TVarTest::Array>>, u"VarIsArray", {u"v", u"Variant"}, u"Boolean");
    DeclareBuiltin(&MagicFunction<TVarTestFunc<TVarTest::Str>>, u"VarIsStr", {u"v", u"Variant"}, u"Boolean");
    DeclareBuiltin(&MagicFunction<TVarTestFunc<TVarTest::Numeric>>, u"VarIsNumeric", {u"v", u"Variant"}, u"Boolean");
    DeclareBuiltin(&MagicFunction<TVarTypeFunc>, u"VarType", {u"v", u"Variant"}, u"TVarType");
    DeclareBuiltin(&MagicFunction<TVarAsTypeFunc>, u"VarAsType", {u"v", u"Variant", u"VarType", u"TVarType"},
                   u"Variant");
    DeclareBuiltin(&MagicFunction<TVarToStrFunc>, u"VarToStr", {u"v", u"Variant"}, u"String");
}

} // namespace cws

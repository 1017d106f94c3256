/*
 * Collects declarations of built-in routines in a process-wide list and turns them into the symbol
 * table that scripts compile against. DeclareBuiltin parses a declaration into a record and
 * Register stores it; BuildUnitTable later resolves the type names, attaches an implementation to
 * each routine and adds helper methods. The table is cached per system table, so
 * RegisterBuiltinLibraries has to run before the first build: a later registration does not enter
 * a table already cached. The routines for program parameters and the current exception are
 * implemented here as well.
 */
#include "script/lib/cwsFunctions.h"

#include "script/lib/cwsDialogFunctions.h"

#include "script/lib/cwsDateTimeFunctions.h"
#include "script/lib/cwsMathFunctions.h"
#include "script/lib/cwsStringFunctions.h"
#include "script/lib/cwsVariantFunctions.h"

#include <cassert>
#include <typeinfo>

#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsAssociativeArrays.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsDynArrays.h"
#include "script/runtime/cwsProgram.h"
#include "script/symbols/cwsHelperSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsFormat.h"

namespace cws {

// Reads at most one prefix character per name, then an optional default: "@result", "Integer"
// becomes a var parameter called result.
TParamArray ParseParamStrings(std::initializer_list<const char16_t*> strings) {
    // The loop steps by two and reads the entry after the name, so an odd count would run past the
    // end of the list.
    assert(strings.size() % 2 == 0 && "parameters come in pairs");
    TParamArray params;
    for (auto it = strings.begin(); it != strings.end(); it += 2) {
        TParamRec p;
        std::u16string_view name = *it;
        p.DeclType = UnicodeString(*(it + 1));
        if (!name.empty() && name[0] == u'@') {
            p.DeclIsVar = true;
            name.remove_prefix(1);
        } else if (!name.empty() && name[0] == u'&') {
            p.DeclIsConst = true;
            name.remove_prefix(1);
        } else if (!name.empty() && name[0] == u'!') {
            p.DeclFlags |= 1;
            name.remove_prefix(1);
        }
        // Tested after the prefix is gone, so a prefix may stand before the dots. Bit 4 marks the
        // open argument list, bit 1 above the "!" parameter.
        if (name == u"...") p.DeclFlags |= 4;
        else assert((name.empty() || name[0] != u'.') && "only \"...\" may start with a dot");
        // The first "=" splits. Spaces before it are trimmed from the name, but the default keeps
        // its own: "n = MaxInt" yields the text " MaxInt", which matches no keyword below and
        // stays a string.
        size_t eq = name.find(u'=');
        if (eq != std::u16string_view::npos) {
            std::u16string_view text = name.substr(eq + 1);
            name = name.substr(0, eq);
            while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
            Variant value;
            if (text == u"Unassigned") value = Variant();
            else if (text == u"MaxInt") value = Variant(int64_t(INT64_MAX));
            else value = Variant(UnicodeString(text));
            Ref<TDataContext> cell = makeRef<TDataContext>(1);
            cell->WriteVariant(0, value);
            p.DeclHasDefault = true;
            p.DeclDefault = Ref<IDataContext>(cell.get());
        }
        p.DeclName = UnicodeString(name);
        params.push_back(std::move(p));
    }
    return params;
}

// Types are stored by name only and looked up in BuildUnitTable, so a misspelt type name fails
// there and not at this call.
void DeclareBuiltin(TMagicFunctionFactory functionClass, const char16_t* name,
                    std::initializer_list<const char16_t*> params, const char16_t* resultType, uint8_t flags,
                    const char16_t* methodName, const char16_t* deprecation) {
    assert((!*deprecation || (flags & bfDeprecated)) && "a deprecation text needs the deprecated flag");
    TRegisteredInternalFunction r;
    r.FunctionClass = functionClass;
    r.FunctionName = UnicodeString(name);
    r.HelperMethodName = UnicodeString(methodName);
    r.ParamDecls = ParseParamStrings(params);
    r.ResultTypeName = UnicodeString(resultType);
    r.DeprecationText = UnicodeString(deprecation);
    r.RegFlags = flags;
    TInternalUnit::Instance().Register(std::move(r));
}

void DeclareBuiltinProcedure(TMagicFunctionFactory functionClass, const char16_t* name,
                             std::initializer_list<const char16_t*> params, uint8_t flags, const char16_t* methodName) {
    DeclareBuiltin(functionClass, name, params, u"", flags, methodName);
}

TInternalUnit& TInternalUnit::Instance() {
    // A local static is built on first use, under a lock the language supplies, so registration
    // does not depend on the initialisation order of other globals.
    static TInternalUnit unit;
    return unit;
}

void TInternalUnit::AddInitProcedure(TInitProcedure procedure) {
    std::lock_guard<std::mutex> lock(lock_);
    initProcedures_.push_back(procedure);
}

void TInternalUnit::Register(TRegisteredInternalFunction registration) {
    std::lock_guard<std::mutex> lock(lock_);
    registrations_.push_back(std::move(registration));
}

// The routine also becomes method `methodName` of its first parameter's type: an alias in the
// table's unnamed helper for that very type, made on first need.
void BindHelperMethod(TSymbolTable& table, TFuncSymbol& routine, const UnicodeString& methodName) {
    // During a build this exception is caught by BuildUnitTable, which adds the routine's name to
    // the message.
    if (routine.ParamCount() == 0) throw Exception(u8s("a helper method needs a first parameter"));
    TTypeSymbol* helpedType = routine.Param(0)->TypeRef;
    THelperSymbol* helper = nullptr;
    table.EachLocalHelper(helpedType, [&](TSymbol* symbol) {
        auto* candidate = dynamic_cast<THelperSymbol*>(symbol);
        // The exact type test leaves out classes derived from THelperSymbol. Sin and Cos both
        // start with a Float, so the first creates the unnamed helper and the second finds it
        // here.
        if (candidate && typeid(*candidate) == typeid(THelperSymbol) && candidate->Name.isEmpty() &&
            candidate->HelpedType == helpedType)
            helper = candidate;
        return helper != nullptr;
    });
    if (!helper) {
        auto made = makeRef<THelperSymbol>(UnicodeString(), helpedType);
        table.Adopt(made.get());
        helper = made.get();
    }
    auto alias = makeRef<TAliasMethodSymbol>(methodName, routine.Kind, helper, TcwsVisibility::cvPublic, false, int16_t(1));
    alias->MarkStatic();
    // Copied because several routines can share a method name within one helper, as the CompareNum
    // variants that start with a Float do with Compare.
    alias->SetOverloaded(routine.IsOverloaded());
    if (TTypeSymbol* result = routine.ResultType()) alias->AssignResultType(result);
    // The first parameter is duplicated too: it stands for the value the method is called on.
    for (size_t i = 0; i < routine.ParamCount(); ++i) alias->AppendParam(routine.Param(i)->Duplicate());
    alias->AliasTarget = &routine;
    helper->AdoptMethod(alias);
}

Ref<TStaticSymbolTable> TInternalUnit::BuildUnitTable(TSystemSymbols& system) {
    std::lock_guard<std::mutex> lock(lock_);
    // Only the latest system table is remembered, so callers alternating between two of them
    // rebuild each time.
    if (cached_ && cachedFor_.get() == &system) return cached_;
    auto table = makeRef<TStaticSymbolTable>(&system.Table());
    // Runs first so that the routines' parameters can name the types declared here. The lock is
    // held and is not recursive: a procedure that called Register or AddInitProcedure would
    // deadlock.
    for (TInitProcedure procedure : initProcedures_) procedure(system, *table);
    for (const TRegisteredInternalFunction& r : registrations_) {
        try {
            Ref<TMagicFuncSymbol> routine =
                RoutineFromDeclaration<TMagicFuncSymbol>(*table, r.FunctionName, r.ParamDecls, r.ResultTypeName.view());
            // One object serves all calls of the routine made through this table, so an
            // implementation must not keep per-call data in its fields.
            Ref<TInternalMagicFunction> implementation = r.FunctionClass();
            routine->SetImplementation(Ref<RefCounted>(implementation.get()), implementation.get());
            routine->SetPure((r.RegFlags & bfPure) != 0);
            routine->SetRoutineFlag(TRoutineFlag::rfOverloaded, (r.RegFlags & bfOverloaded) != 0);
            // A deprecated routine without a text gets "!", so the note is never empty when the
            // flag is set.
            if (r.RegFlags & bfDeprecated) routine->DeprecationNote = r.DeprecationText.isEmpty() ? UnicodeString(u"!") : r.DeprecationText;
            routine->HelperMethodName = r.HelperMethodName;
            table->Adopt(routine.get());
            if (!r.HelperMethodName.isEmpty()) BindHelperMethod(*table, *routine, r.HelperMethodName);
        } catch (const Exception& e) {
            Variant args[] = {Variant(r.FunctionName), Variant(e.Message())};
            // Leaves before cached_ is assigned, so a failed build is not kept and the next call
            // starts over.
            throw Exception(Format(u"AddInternalFunctions failed on %s\r\n%s", args));
        }
    }
    cached_ = table;
    // Kept alive with the table, whose parent it is, so its address cannot come back as another one.
    cachedFor_ = Ref<TSystemSymbols>(&system);
    return cached_;
}

namespace {

const std::vector<Variant>& parametersOf(TcwsExecution& exec) {
    // A static empty list lets the function return a reference even for executions that are not
    // program executions.
    static const std::vector<Variant> none;
    auto* program = dynamic_cast<TcwsProgramExecution*>(&exec);
    return program ? program->Parameters : none;
}

class TParamFunc final : public TInternalMagicVariantFunction {
public:
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override {
        const std::vector<Variant>& params = parametersOf(args.Exec);
        int64_t index = args.AsInteger(0);
        // Indexes start at 0; with two parameters, 2 and -1 both give an unassigned value instead
        // of an error. The sign is tested first because the comparison is unsigned.
        if (index < 0 || uint64_t(index) >= params.size()) return {};
        return params[size_t(index)];
    }
};

class TParamStrFunc final : public TInternalMagicStringFunction {
public:
    UnicodeString DoEvalAsString(const TExprBaseListExec& args) override {
        const std::vector<Variant>& params = parametersOf(args.Exec);
        int64_t index = args.AsInteger(0);
        if (index < 0 || uint64_t(index) >= params.size()) return {};
        return params[size_t(index)].toText();
    }
};

class TParamCountFunc final : public TInternalMagicIntFunction {
public:
    int64_t DoEvalAsInteger(const TExprBaseListExec& args) override { return int64_t(parametersOf(args.Exec).size()); }
};

// The exception object being handled most recently, nil outside handlers.
class TExceptObjectFunc final : public TInternalMagicVariantFunction {
public:
    Variant DoEvalAsVariant(const TExprBaseListExec& args) override { return Variant(args.Exec.CurrentException()); }
};

} // namespace

void RegisterBuiltinLibraries() {
    // The list does not check for duplicates, so a second run would register each routine again.
    static std::once_flag once;
    std::call_once(once, [] {
        DeclareBuiltin(&MagicFunction<TExceptObjectFunc>, u"ExceptObject", {}, u"Exception");
        DeclareBuiltin(&MagicFunction<TParamFunc>, u"Param", {u"Index", u"Integer"}, u"Variant");
        DeclareBuiltin(&MagicFunction<TParamStrFunc>, u"ParamStr", {u"Index", u"Integer"}, u"String");
        DeclareBuiltin(&MagicFunction<TParamCountFunc>, u"ParamCount", {}, u"Integer");
        RegisterStringFunctions();
        RegisterMathFunctions();
        RegisterDateTimeFunctions();
        RegisterVariantFunctions();
        RegisterDialogFunctions();
        RegisterDynamicArrayFactory();
        RegisterAssociativeArrayFactory();
    });
}

} // namespace cws

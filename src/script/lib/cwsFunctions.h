// Built-in routines: the registration list that libraries fill at start-up, and the internal unit
// "Internal" that turns it into a symbol table shared by every compilation.
#pragma once

#include <initializer_list>
#include <mutex>
#include <vector>

#include "script/runtime/cwsMagicFuncExprs.h"
#include "script/symbols/cwsHostDeclarations.h"

namespace cws {

class TStaticSymbolTable;
class TSystemSymbols;

enum TBuiltinFlag : uint8_t { bfPure = 1, bfOverloaded = 2, bfDeprecated = 4, bfClassMember = 8 };

using TMagicFunctionFactory = Ref<TInternalMagicFunction> (*)();

template <class T>
Ref<TInternalMagicFunction> MagicFunction() {
    return makeRef<T>();
}

struct TRegisteredInternalFunction {
    TMagicFunctionFactory FunctionClass = nullptr;
    UnicodeString FunctionName;
    UnicodeString HelperMethodName;
    TParamArray ParamDecls;
    UnicodeString ResultTypeName;
    UnicodeString DeprecationText;
    uint8_t RegFlags = 0;
};

// Parameters are given in pairs, name then type name. A name may start with "@" (var), "&"
// (const) or "!" (no implicit conversion); "..." takes any number of arguments; "name=text" gives
// a default ("Unassigned", "MaxInt", or text converted to the parameter's type).
TParamArray ParseParamStrings(std::initializer_list<const char16_t*> strings);

void DeclareBuiltin(TMagicFunctionFactory functionClass, const char16_t* name,
                    std::initializer_list<const char16_t*> params, const char16_t* resultType, uint8_t flags = 0,
                    const char16_t* methodName = u"", const char16_t* deprecation = u"");
void DeclareBuiltinProcedure(TMagicFunctionFactory functionClass, const char16_t* name,
                             std::initializer_list<const char16_t*> params, uint8_t flags = 0,
                             const char16_t* methodName = u"");

class TSymbolTable;
class TFuncSymbol;
// Makes `routine` callable as method `methodName` of the type of its first parameter.
void BindHelperMethod(TSymbolTable& table, TFuncSymbol& routine, const UnicodeString& methodName);

// The internal unit: one per process.
class TInternalUnit {
public:
    static TInternalUnit& Instance();

    void Register(TRegisteredInternalFunction registration);
    // Declares types of the unit (enumerations the libraries' parameters use) before the routines.
    using TInitProcedure = void (*)(TSystemSymbols& system, TSymbolTable& table);
    void AddInitProcedure(TInitProcedure procedure);
    // The table of every registered routine, built once for a system table and shared.
    Ref<TStaticSymbolTable> BuildUnitTable(TSystemSymbols& system);

private:
    std::mutex lock_;
    std::vector<TRegisteredInternalFunction> registrations_;
    std::vector<TInitProcedure> initProcedures_;
    Ref<TStaticSymbolTable> cached_;
    Ref<TSystemSymbols> cachedFor_;
};

// The system built-ins (Param, ParamStr, ParamCount), the libraries' registrations and the
// run-time factories the symbols need, once.
void RegisterBuiltinLibraries();

} // namespace cws

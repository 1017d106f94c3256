// A unit the host describes as lists of items (records, classes, functions, constants) whose
// names and type names become symbols when a compilation needs the unit, then the host adds
// instances from its after-init event. Built anew for every compilation, or once and shared when
// the symbols hold nothing of a run (StaticSymbols).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "api/HostClass.h"
#include "script/compiler/cwsCompiler.h"
#include "script/lib/cwsHostFunctions.h"
#include "script/runtime/cwsExternalVarExprs.h"

namespace plumet {

struct THostRecord {
    cws::UnicodeString Name;
    std::vector<std::pair<cws::UnicodeString, cws::UnicodeString>> Members;  // name, type name
};

struct THostFunction {
    cws::UnicodeString Name;
    cws::TParamArray Params;
    cws::UnicodeString ResultType;  // empty: a procedure
    cws::THostFunctionHandler OnEval;
    bool Overloaded = false;
};

struct THostConstant {
    cws::UnicodeString Name;
    cws::UnicodeString DataType;
    cws::Variant Value;
};

class THostUnit {
public:
    explicit THostUnit(cws::UnicodeString unitName);
    ~THostUnit();
    THostUnit(const THostUnit&) = delete;
    THostUnit& operator=(const THostUnit&) = delete;

    cws::UnicodeString UnitName;
    std::vector<cws::UnicodeString> Dependencies;
    bool StaticSymbols = false;
    cws::UnicodeString DeprecatedMessage;

    std::vector<THostRecord> Records;
    std::vector<THostClass> Classes;
    std::vector<THostFunction> Functions;
    std::vector<THostConstant> Constants;
    // Runs once the items are symbols of the new table, which RegisterInstance adds to.
    std::function<void(THostUnit& unit)> OnAfterInitUnitTable;

    // A read-only global of the class named, whose value in each run is one script object wrapping
    // `host` (which must outlive every program compiled with the unit). Only from the after-init
    // event.
    void RegisterInstance(const cws::UnicodeString& name, const cws::UnicodeString& className, cws::THostObject& host);

    // The unit as a configuration offers it; the unit must outlive the configuration.
    cws::TcwsHostUnit HostUnit();
    // Raises with the unit's messages when an item cannot be built.
    cws::Ref<cws::TStaticSymbolTable> BuildUnitTable(cws::TSystemSymbols& system);

private:
    class TInstance;
    class TBuilder;

    std::mutex lock_;
    cws::Ref<cws::TStaticSymbolTable> cached_;
    cws::Ref<cws::TSystemSymbols> cachedFor_;
    cws::TStaticSymbolTable* current_ = nullptr;  // only while the table is being built
    std::vector<std::unique_ptr<TInstance>> instances_;
};

} // namespace plumet

#include "api/ClassesUnit.h"

#include <mutex>

#include "api/ClassesDeclarations.h"
#include "api/ClassesStringList.h"
#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsSymbolTable.h"

namespace plumet {

namespace {

cws::Ref<cws::TStaticSymbolTable> buildClassesTable(cws::TSystemSymbols& system) {
    auto table = cws::makeRef<cws::TStaticSymbolTable>(&system.Table());
    for (auto [name, value] : {std::pair{u"dupIgnore", dupIgnore}, std::pair{u"dupError", dupError},
                               std::pair{u"dupAccept", dupAccept}}) {
        auto cell = cws::makeRef<cws::TDataContext>(1);
        cell->WriteInteger(0, value);
        table->Adopt(cws::makeRef<cws::TConstSymbol>(name, system.Types().TypInteger,
                                                     cws::Ref<cws::IDataContext>(cell.get())).get());
    }
    std::vector<THostClass> classes = ObjectListClasses();
    for (auto family : {StringListClasses(), HashtableClasses()})
        for (THostClass& cls : family) classes.push_back(std::move(cls));
    DeclareHostClasses(*table, classes);
    return table;
}

// One table for the system table it was built over: the unit's symbols hold no state of a run.
struct TClassesTableCache {
    std::mutex Lock;
    cws::Ref<cws::TStaticSymbolTable> Table;
    cws::Ref<cws::TSystemSymbols> BuiltFor;
};

} // namespace

cws::TcwsHostUnit ClassesHostUnit() {
    static TClassesTableCache cache;
    cws::TcwsHostUnit unit;
    unit.Name = cws::UnicodeString(u"Classes");
    unit.Build = [](cws::TSystemSymbols& system) {
        std::lock_guard<std::mutex> lock(cache.Lock);
        if (!cache.Table || cache.BuiltFor.get() != &system) {
            cache.Table = buildClassesTable(system);
            cache.BuiltFor = cws::Ref<cws::TSystemSymbols>(&system);
        }
        return cache.Table;
    };
    return unit;
}

} // namespace plumet

/*
 * Fills the Classes unit with its constants and three families of container classes on first use,
 * and serves later calls from that same unit.
 */
#include "api/ClassesUnit.h"

#include "api/ClassesDeclarations.h"
#include "api/ClassesStringList.h"
#include "api/HostUnit.h"

namespace plumet {

namespace {

THostUnit& classesUnit() {
    static THostUnit unit(cws::UnicodeString(u"Classes"));
    static std::once_flag filled;
    std::call_once(filled, [] {
        unit.StaticSymbols = true;
        unit.Constants = {{u"dupIgnore", u"Integer", cws::Variant(int64_t(dupIgnore))},
                          {u"dupError", u"Integer", cws::Variant(int64_t(dupError))},
                          {u"dupAccept", u"Integer", cws::Variant(int64_t(dupAccept))}};
        // The loop variable is a copy because elements of an initializer list are const, and their
        // classes could not be moved out.
        for (auto family : {ObjectListClasses(), StringListClasses(), HashtableClasses()})
            for (THostClass& cls : family) unit.Classes.push_back(std::move(cls));
    });
    return unit;
}

} // namespace

cws::TcwsHostUnit ClassesHostUnit() { return classesUnit().HostUnit(); }

} // namespace plumet

/*
 * Turns a call stack into printable locations, one per entry and in the same order; an entry
 * without a call node gives an empty location, so indexes still match the stack.
 */
#include "script/runtime/cwsScriptErrors.h"

#include "script/runtime/cwsExprs.h"

namespace cws {

TcwsExprLocationArray CallStackLocations(const TcwsCallStack& callStack) {
    TcwsExprLocationArray locations;
    locations.reserve(callStack.size());
    for (const TcwsCallEntry& entry : callStack) {
        TcwsExprLocation location;
        if (entry.Expr) {
            location.LocationText = entry.Expr->LocationText(entry.Prog);
            location.RoutineTitle = entry.Expr->RoutineTitle();
        }
        locations.push_back(std::move(location));
    }
    return locations;
}

} // namespace cws

// The kinds of built-in methods that types offer.
#pragma once

#include <cstdint>
#include <string_view>

namespace cws {

// The built-in methods types offer (a.Length, a.Add(...)); the method name is the kind's name
// without its "amk" prefix.
enum class TArrayMethodKind : uint8_t {
    amkNone, amkAdd, amkPush, amkPop, amkPeek, amkDelete, amkInsert, amkIndexOf, amkRemove, amkSort,
    amkMap, amkHigh, amkLow, amkLength, amkCount, amkSetLength, amkClear, amkSwap, amkCopy, amkReverse,
    amkMove, amkContains, amkFilter, amkForEach, amkInclude, amkExclude, amkKeys, amkByName,
};
constexpr int kArrayMethodKindCount = int(TArrayMethodKind::amkByName) + 1;
std::u16string_view ArrayMethodName(TArrayMethodKind kind) noexcept;

} // namespace cws

// The host point type macros see as the record TPoint: for selection ends, X is the column and Y
// the line.
#pragma once

#include <cstdint>

namespace plumet {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

} // namespace plumet

// The date and time library's built-in routines and its DateTimeZone type.
#pragma once

namespace cws {

void RegisterDateTimeFunctions();

} // namespace cws

// The math library's built-in routines.
#pragma once

#include <cstdint>

namespace cws {

void RegisterMathFunctions();

// The seed Randomize makes from a millisecond tick count and the previous process-wide seed:
// z := ticks xor previous, seed := z xor (z shl 40).
uint64_t RandomizeSeed(uint64_t ticks, uint64_t previous) noexcept;

} // namespace cws

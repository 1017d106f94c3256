// In-place quicksorts of native arrays: the middle element is the pivot and ranges of two or three
// items are finished by direct comparisons. Not stable.
#pragma once

#include <cstdint>
#include <span>

namespace cws {

class UnicodeString;

void quickSort(std::span<int64_t> items) noexcept;
// By <, so NaN compares neither below nor above anything: a run with NaN ends in some order, always
// in bounds.
void quickSort(std::span<double> items) noexcept;
// Ordinal order of code units.
void quickSort(std::span<UnicodeString> items) noexcept;

} // namespace cws

// The engine's fixed hash functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cws {

// The published xxHash32.
uint32_t xxHash32(const void* data, size_t size, uint32_t seed) noexcept;

// Case-insensitive hash of a name: names that compare equal under compareNames hash equal.
uint32_t nameHash(std::u16string_view name) noexcept;

// Seed of the name-to-object hash: the millisecond clock when the process started, never 0.
uint32_t processHashSeed() noexcept;

// FNV-1a over bytes. Data contexts hash several cells one after the other:
//   h = kCellHashStart; h = cellHashFeed(h, ...); ...; cellHashFinish(h)
inline constexpr uint32_t kCellHashStart = 2166136261u;

inline uint32_t cellHashFeed(uint32_t hash, const void* data, size_t size) noexcept {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 16777619u;
    return hash;
}

// 0 is kept free for "no hash".
inline uint32_t cellHashFinish(uint32_t hash) noexcept { return hash ? hash : 1; }

inline uint32_t cellHash(const void* data, size_t size) noexcept {
    return cellHashFinish(cellHashFeed(kCellHashStart, data, size));
}

} // namespace cws

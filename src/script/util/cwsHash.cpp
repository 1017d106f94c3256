#include "script/util/cwsHash.h"

#include <chrono>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include "script/util/cwsUnicode.h"

namespace cws {

uint32_t xxHash32(const void* data, size_t size, uint32_t seed) noexcept {
    return XXH32(data, size, seed);
}

namespace {

constexpr size_t kShortAsciiName = 64;

// The hashed form of one code unit: its name key, with bit 0x20 set on ASCII so that short ASCII
// names need no folding at all (A-Z and a-z differ only in that bit). Other ASCII characters may
// collide ('@' and '`'), which costs a probe, never a wrong answer.
inline char16_t hashUnit(char16_t c) noexcept {
    if (c >= 0x80) {
        c = foldNonAsciiNameUnit(c);
        if (c >= 0x80) return c;
    }
    return char16_t(c | 0x20);
}

} // namespace

uint32_t nameHash(std::u16string_view name) noexcept {
    char16_t buffer[kShortAsciiName];
    if (name.size() <= kShortAsciiName) {
        bool ascii = true;
        for (size_t i = 0; i < name.size(); ++i) {
            char16_t c = name[i];
            if (c >= 0x80) {
                ascii = false;
                break;
            }
            buffer[i] = char16_t(c | 0x20);
        }
        if (ascii) return XXH32(buffer, name.size() * sizeof(char16_t), 0);
    }
    // Longer or non-ASCII names are hashed piece by piece, so hashing never allocates.
    XXH32_state_t state;
    XXH32_reset(&state, 0);
    for (size_t done = 0; done < name.size();) {
        size_t n = name.size() - done < kShortAsciiName ? name.size() - done : kShortAsciiName;
        for (size_t i = 0; i < n; ++i) buffer[i] = hashUnit(name[done + i]);
        XXH32_update(&state, buffer, n * sizeof(char16_t));
        done += n;
    }
    return XXH32_digest(&state);
}

namespace {

uint32_t clockSeed() noexcept {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    auto seed = static_cast<uint32_t>(static_cast<uint64_t>(ms));
    return seed ? seed : 1;
}

// Taken during start-up; processHashSeed() also works for static initialisers that run earlier.
[[maybe_unused]] const uint32_t startupSeed = processHashSeed();

} // namespace

uint32_t processHashSeed() noexcept {
    static const uint32_t seed = clockSeed();
    return seed;
}

} // namespace cws

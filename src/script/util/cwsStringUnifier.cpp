/*
 * Interns strings so that equal texts can share one stored value. A lookup hashes the text, probes
 * linearly from its home bucket, and either returns the string found there or stores the new one
 * and perhaps doubles the table. The free functions at the end borrow one of two process-wide
 * tables through TakenUnifier, which owns the table's busy flag for the length of the call. As
 * callers take whichever table is free, the same text may be stored once in each, so identity of
 * buffers must not stand in for equality of text.
 */
#include "script/util/cwsStringUnifier.h"

#include <atomic>
#include <thread>

#include "script/util/cwsHash.h"

namespace cws {

namespace {

// Capacities must be powers of two, because hash & (capacity - 1) picks the bucket. Doubling from
// 64 keeps that true.
constexpr uint32_t kInitialCapacity = 64;

const UnicodeString* asciiCharStrings() {
    static const UnicodeString* const table = [] {
        // Never destroyed: interning may still run in destructors of other static objects.
        auto* strings = new UnicodeString[128];
        for (char16_t c = 0; c < 128; ++c) strings[c] = UnicodeString(std::u16string_view(&c, 1));
        return strings;
    }();
    return table;
}

// A hash of 0 marks a free bucket, so a text that hashes to 0 is given 1. Sharing 1 with other
// texts does no harm, since unify compares the texts as well.
uint32_t textHash(std::u16string_view text) noexcept {
    uint32_t hash = xxHash32(text.data(), text.size() * sizeof(char16_t), 0);
    return hash ? hash : 1;
}

// The overload chosen decides what goes into the bucket: the caller's own UnicodeString, or one
// built from the view only once the lookup has missed.
inline UnicodeString stored(const UnicodeString& text, std::u16string_view) { return text; }
inline UnicodeString stored(std::u16string_view, std::u16string_view view) { return UnicodeString(view); }

} // namespace

TStringUnifier::TStringUnifier() noexcept = default;
TStringUnifier::~TStringUnifier() = default;

template <class Text>
UnicodeString TStringUnifier::unify(std::u16string_view view, const Text& text) {
    if (view.empty()) return {};
    if (view.size() == 1 && view[0] < 128) return asciiCharStrings()[view[0]];
    // The first text that needs a bucket allocates the table, both in a new unifier and after
    // Clear.
    if (capacity_ == 0) {
        buckets_ = std::make_unique<Bucket[]>(kInitialCapacity);
        capacity_ = kInitialCapacity;
    }
    uint32_t hash = textHash(view);
    uint32_t mask = capacity_ - 1;
    uint32_t i = hash & mask;
    // The probe wraps round at the end of the array. It must meet a free bucket because growth
    // keeps at least three eighths of them free.
    for (; buckets_[i].hash != 0; i = (i + 1) & mask) {
        if (buckets_[i].hash == hash && buckets_[i].text.view() == view) return buckets_[i].text;
    }
    // The text goes in before the hash: if making the string throws, the hash is still 0 and the
    // bucket still counts as free.
    buckets_[i].text = stored(text, view);
    buckets_[i].hash = hash;
    // Copied out now, because grow moves the strings to another array and i means nothing there.
    UnicodeString result = buckets_[i].text;
    ++count_;
    // With 64 buckets the limit is 64 / 8 * 5 = 40, so storing the 40th string doubles the table
    // to 128, and the next limit is 80.
    if (count_ >= capacity_ / 8 * 5) grow();
    return result;
}

UnicodeString TStringUnifier::Unify(const UnicodeString& text) { return unify(text.view(), text); }

UnicodeString TStringUnifier::Unify(std::u16string_view text) { return unify(text, text); }

int TStringUnifier::Clear() noexcept {
    int dropped = int(count_);
    buckets_.reset();
    capacity_ = 0;
    count_ = 0;
    return dropped;
}

void TStringUnifier::grow() {
    uint32_t capacity = capacity_ * 2;
    // Allocated before anything is moved, so a failure here leaves the old table whole.
    auto fresh = std::make_unique<Bucket[]>(capacity);
    uint32_t mask = capacity - 1;
    for (uint32_t i = 0; i < capacity_; ++i) {
        Bucket& bucket = buckets_[i];
        if (bucket.hash == 0) continue;
        // Stored texts are all different, so rehousing one needs only its saved hash and a free
        // bucket, with no comparison of texts.
        uint32_t j = bucket.hash & mask;
        while (fresh[j].hash != 0) j = (j + 1) & mask;
        fresh[j] = std::move(bucket);
    }
    buckets_ = std::move(fresh);
    capacity_ = capacity;
}

namespace {

struct SharedUnifier {
    std::atomic<bool> busy{false};
    TStringUnifier table;
};

SharedUnifier* sharedUnifiers() {
    // Never destroyed, for the same reason as the one-character strings.
    static SharedUnifier* const unifiers = new SharedUnifier[2];
    return unifiers;
}

// Holds one of the two shared tables for as long as it lives.
class TakenUnifier {
public:
    TakenUnifier() {
        SharedUnifier* unifiers = sharedUnifiers();
        for (;;) {
            for (int i = 0; i < 2; ++i) {
                // The plain load avoids writing to a flag that is already set. Only the exchange
                // claims the table, and its acquire pairs with the release in the destructor, so
                // the new holder sees the previous holder's changes.
                if (!unifiers[i].busy.load(std::memory_order_relaxed) &&
                    !unifiers[i].busy.exchange(true, std::memory_order_acquire)) {
                    taken_ = &unifiers[i];
                    return;
                }
            }
            std::this_thread::yield();
        }
    }
    // Waits for one particular table, where the default constructor takes either.
    // TidyStringsUnifier needs this to reach both.
    explicit TakenUnifier(SharedUnifier& unifier) : taken_(&unifier) {
        while (unifier.busy.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    TakenUnifier(const TakenUnifier&) = delete;
    TakenUnifier& operator=(const TakenUnifier&) = delete;
    ~TakenUnifier() { taken_->busy.store(false, std::memory_order_release); }

    TStringUnifier& table() const noexcept { return taken_->table; }

private:
    SharedUnifier* taken_;
};

} // namespace

void UnifyString(UnicodeString& text) {
    if (text.isEmpty()) return;
    TakenUnifier unifier;
    text = unifier.table().Unify(text);
}

UnicodeString UnifiedString(std::u16string_view text) {
    if (text.empty()) return {};
    TakenUnifier unifier;
    return unifier.table().Unify(text);
}

int TidyStringsUnifier() {
    int dropped = 0;
    // The tables are taken one after the other, so other threads may already be refilling the
    // first while the second is emptied.
    for (int i = 0; i < 2; ++i) {
        TakenUnifier unifier(sharedUnifiers()[i]);
        dropped += unifier.table().Clear();
    }
    return dropped;
}

} // namespace cws

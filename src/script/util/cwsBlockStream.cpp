/*
 * Collects written bytes in a chain of heap blocks and gives them back as text, as bytes or block
 * by block. Writes go to the last block; what does not fit continues in a new block, or gets a
 * block linked in front when the last one is still empty, so chain order is write order. The
 * running size is also the only position a seek may name. Clearing keeps a regular block, which
 * lets a stream be reused, and one process-wide spare passes between the allocate and return
 * functions by atomic exchange.
 */
#include "script/util/cwsBlockStream.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>

#include "script/util/cwsExceptions.h"

namespace cws {

struct TWriteOnlyBlockStream::Block {
    Block* next;
    uint32_t capacity;
    uint32_t used;

    // The data follows the header in the same allocation.
    char* data() noexcept { return reinterpret_cast<char*>(this + 1); }
    const char* data() const noexcept { return reinterpret_cast<const char*>(this + 1); }

    // The capacity must fit in 32 bits, which kMaxPiece ensures for large writes. The data bytes
    // are left uninitialised.
    static Block* create(size_t capacity) {
        auto* block = static_cast<Block*>(::operator new(sizeof(Block) + capacity));
        block->next = nullptr;
        block->capacity = static_cast<uint32_t>(capacity);
        block->used = 0;
        return block;
    }
    static void destroy(Block* block) noexcept { ::operator delete(block); }
};

namespace {

[[noreturn]] void failNotAllowed() {
    throw EStreamError(std::string_view("not allowed"));
}

// Block sizes are 32-bit; a larger write is laid out in pieces of this size.
constexpr size_t kMaxPiece = size_t(1) << 30;

} // namespace

TWriteOnlyBlockStream::TWriteOnlyBlockStream() {
    // With 8-byte pointers the header takes 8 + 4 + 4 = 16 bytes, so a regular block allocates 16
    // + 8176 = 8192 bytes in total.
    static_assert(sizeof(Block) == cBlockHeaderSize);
    current_ = first_ = Block::create(cBlockDataSize);
}

TWriteOnlyBlockStream::~TWriteOnlyBlockStream() {
    for (Block* b = first_; b;) {
        Block* next = b->next;
        Block::destroy(b);
        b = next;
    }
}

size_t TWriteOnlyBlockStream::Read(void*, size_t) {
    failNotAllowed();
}

int64_t TWriteOnlyBlockStream::Seek(int64_t offset, TSeekOrigin origin) {
    // The position is the end of the content, so every origin other than soBeginning counts from
    // size_.
    int64_t target = origin == soBeginning ? offset : size_ + offset;
    if (target != size_) failNotAllowed();
    return size_;
}

size_t TWriteOnlyBlockStream::Write(const void* buffer, size_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    for (size_t done = 0; done < count;) {
        size_t piece = std::min(count - done, kMaxPiece);
        writePiece(bytes + done, piece);
        done += piece;
    }
    return count;
}

// Appends one piece of at most kMaxPiece bytes, keeping size_ and the used count of the block in
// step with the copied bytes.
void TWriteOnlyBlockStream::writePiece(const char* bytes, size_t count) {
    size_t free = current_->capacity - current_->used;
    if (count <= free) {
        std::memcpy(current_->data() + current_->used, bytes, count);
        current_->used += static_cast<uint32_t>(count);
        size_ += int64_t(count);
        return;
    }
    if (current_->used == 0) {
        // Only a regular block is ever empty, and this write is longer than one: it goes into a
        // block of its own placed before the empty one, which stays ready for the next writes.
        Block* own = Block::create(count);
        std::memcpy(own->data(), bytes, count);
        own->used = static_cast<uint32_t>(count);
        own->next = current_;
        *currentLink_ = own;
        // The link to the empty block now lives in the new block, so a further oversized write is
        // linked after this one and the order is kept.
        currentLink_ = &own->next;
        size_ += int64_t(count);
        return;
    }
    std::memcpy(current_->data() + current_->used, bytes, free);
    current_->used = current_->capacity;
    size_t rest = count - free;
    // With 176 bytes free, a write of 5000 leaves 4824, which is above the threshold of 4088 and
    // gets a block of exactly that size. A write of 1176 leaves 1000, which starts a regular block
    // with 7176 bytes to spare.
    Block* next = Block::create(rest > cOwnBlockThreshold ? rest : cBlockDataSize);
    std::memcpy(next->data(), bytes + free, rest);
    next->used = static_cast<uint32_t>(rest);
    current_->next = next;
    currentLink_ = &current_->next;
    current_ = next;
    size_ += int64_t(count);
}

void TWriteOnlyBlockStream::WriteSubString(const UnicodeString& text, int64_t start, int64_t length) {
    int64_t textLength = int64_t(text.length());
    if (length <= 0 || start > textLength) return;
    // Computed before start is clipped, so positions below 1 use up part of the length: start -1
    // with length 4 gives end 3 and writes positions 1 and 2. The comparison avoids overflow in
    // start + length.
    int64_t end = start > INT64_MAX - length ? INT64_MAX : start + length;  // one past the last
    if (start < 1) start = 1;
    if (end > textLength + 1) end = textLength + 1;
    if (end <= start) return;
    WriteString(text.view().substr(size_t(start - 1), size_t(end - start)));
}

void TWriteOnlyBlockStream::WriteDigits(uint64_t value, int digits) {
    assert(digits >= 0 && digits <= 10);
    if (digits <= 0) return;
    // With assertions compiled out, this keeps the loop inside the ten-element buffer.
    if (digits > 10) digits = 10;
    char16_t text[10];
    // Filled from the last digit backwards: 7 with two digits gives "07", and 12345 with three
    // gives "345".
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    Write(text, size_t(digits) * sizeof(char16_t));
}

void TWriteOnlyBlockStream::Clear() {
    Block* keep = nullptr;
    for (Block* b = first_; b;) {
        Block* next = b->next;
        if (!keep && b->capacity == cBlockDataSize) keep = b;
        else Block::destroy(b);
        b = next;
    }
    first_ = current_ = nullptr;
    // The link may have pointed into a block that was just freed, so it goes back to first_.
    currentLink_ = &first_;
    size_ = 0;
    if (!keep) keep = Block::create(cBlockDataSize);
    keep->next = nullptr;
    keep->used = 0;
    first_ = current_ = keep;
}

// The caller must provide room for size_ bytes.
void TWriteOnlyBlockStream::copyTo(char* out) const {
    for (const Block* b = first_; b; b = b->next) {
        std::memcpy(out, b->data(), b->used);
        out += b->used;
    }
}

UnicodeString TWriteOnlyBlockStream::ToUnicodeString() const {
    if (size_ % 2 != 0) throw EStreamError(std::string_view("Stream size is odd: not UTF-16 text"));
    UnicodeString text;
    if (size_ == 0) return text;
    text.setLength(size_t(size_) / sizeof(char16_t));
    // Writes of odd length can split a code unit between two blocks; copying plain bytes joins it
    // again.
    copyTo(reinterpret_cast<char*>(text.mutableData()));
    return text;
}

std::string TWriteOnlyBlockStream::ToBytes() const {
    std::string bytes(size_t(size_), '\0');
    copyTo(bytes.data());
    return bytes;
}

// An empty block is skipped, so an empty stream makes no call. The pointers passed to visit last
// only until the stream is cleared or destroyed.
void TWriteOnlyBlockStream::ForEachBlock(const std::function<void(const char*, size_t)>& visit) const {
    for (const Block* b = first_; b; b = b->next)
        if (b->used) visit(b->data(), b->used);
}

std::vector<size_t> TWriteOnlyBlockStream::BlockSizes() const {
    std::vector<size_t> sizes;
    for (const Block* b = first_; b; b = b->next)
        if (b->used) sizes.push_back(b->used);
    return sizes;
}

// ---- the process-wide spare

namespace {

struct SpareStream {
    std::atomic<TWriteOnlyBlockStream*> stream{nullptr};
    ~SpareStream() { delete stream.exchange(nullptr); }
};

// Constant initialisation makes the spare usable from the initialisers of other globals, whatever
// order they run in.
constinit SpareStream gSpare;

} // namespace

std::unique_ptr<TWriteOnlyBlockStream> AllocateWriteOnlyBlockStream() {
    // The exchange takes the spare out in one step, so two threads cannot get the same stream; the
    // one that finds null makes a new one. Acquire makes the clearing done by the returning thread
    // visible here.
    if (TWriteOnlyBlockStream* spare = gSpare.stream.exchange(nullptr, std::memory_order_acquire))
        return std::unique_ptr<TWriteOnlyBlockStream>(spare);
    return std::make_unique<TWriteOnlyBlockStream>();
}

void ReturnWriteOnlyBlockStream(std::unique_ptr<TWriteOnlyBlockStream> stream) {
    if (!stream) return;
    // Cleared before it is published, as another thread may take the stream right after the
    // exchange.
    stream->Clear();
    // A spare that was already there is displaced and deleted. The acquire half makes its contents
    // visible to this thread before the delete.
    delete gSpare.stream.exchange(stream.release(), std::memory_order_acq_rel);
}

} // namespace cws

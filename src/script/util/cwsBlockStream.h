// An append-only stream that collects text in linked blocks, so that growing never copies what was
// already written. Printed output and other text builders collect into one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/util/cwsStream.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class TWriteOnlyBlockStream final : public TStream {
public:
    static constexpr size_t cBlockSize = 8192;
    static constexpr size_t cBlockHeaderSize = 16;
    static constexpr size_t cBlockDataSize = cBlockSize - cBlockHeaderSize;
    // A remainder longer than this gets a block of its own rather than a share of regular ones.
    static constexpr size_t cOwnBlockThreshold = cBlockDataSize / 2;

    TWriteOnlyBlockStream();
    ~TWriteOnlyBlockStream() override;

    // Reading is not allowed: raises EStreamError.
    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* buffer, size_t count) override;
    // Only asking for the current position (which is the size) is allowed; any other seek raises
    // EStreamError.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }

    void WriteString(std::u16string_view text) { Write(text.data(), text.size() * sizeof(char16_t)); }
    // The code units at the 1-based positions start .. start + length - 1 that the text has.
    void WriteSubString(const UnicodeString& text, int64_t start, int64_t length);
    // Exactly digits decimal digits (at most 10), zero-padded; a wider value keeps its last digits.
    void WriteDigits(uint64_t value, int digits);

    // Drops the content; the first regular block is kept for the next writes.
    void Clear();
    int64_t TotalSize() const noexcept { return size_; }
    // The whole content as UTF-16 text; raises EStreamError when the size is odd.
    UnicodeString ToUnicodeString() const;
    std::string ToBytes() const;

    // The content block by block, in order, without copying it whole.
    void ForEachBlock(const std::function<void(const char* bytes, size_t count)>& visit) const;

    // The data sizes of the blocks that hold data, in order (how the content is laid out).
    std::vector<size_t> BlockSizes() const;

private:
    struct Block;
    void writePiece(const char* bytes, size_t count);
    void copyTo(char* out) const;

    Block* first_ = nullptr;
    // The last block, where the next write goes, and the link that points to it.
    Block* current_ = nullptr;
    Block** currentLink_ = &first_;
    int64_t size_ = 0;
};

// The process keeps one spare stream so that short-lived writers need not allocate. Safe from any
// thread; a stream handed back is cleared, and at most one spare is kept.
std::unique_ptr<TWriteOnlyBlockStream> AllocateWriteOnlyBlockStream();
void ReturnWriteOnlyBlockStream(std::unique_ptr<TWriteOnlyBlockStream> stream);

} // namespace cws

/*
 * Hands out node memory by advancing a pointer through chunks, and at the end runs the node
 * destructors that freeing the raw chunks would skip.
 */
#include "script/runtime/cwsNodeArena.h"

#include "script/runtime/cwsExprs.h"

namespace cws {

TNodeArena::~TNodeArena() {
    // Later nodes may refer to earlier ones, never the other way round.
    for (size_t i = nodes_.size(); i-- > 0;) nodes_[i]->~TExprBase();
}

void* TNodeArena::allocate(size_t size, size_t alignment) {
    size_t pad = (alignment - reinterpret_cast<uintptr_t>(next_) % alignment) % alignment;
    if (!next_ || pad + size > left_) {
        // The chunk is sized for the worst padding too; what was left of the old chunk is never
        // used again.
        size_t chunk = size + alignment > kChunkSize ? size + alignment : kChunkSize;
        chunks_.push_back(std::make_unique<std::byte[]>(chunk));
        next_ = chunks_.back().get();
        left_ = chunk;
        pad = (alignment - reinterpret_cast<uintptr_t>(next_) % alignment) % alignment;
    }
    std::byte* result = next_ + pad;
    next_ = result + size;
    left_ -= pad + size;
    return result;
}

} // namespace cws

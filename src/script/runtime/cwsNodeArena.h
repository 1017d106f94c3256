// Nodes of a compiled program live in one arena owned by the program: allocation is a pointer
// bump, and nothing is freed node by node.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace cws {

class TExprBase;

class TNodeArena {
public:
    TNodeArena() = default;
    TNodeArena(const TNodeArena&) = delete;
    TNodeArena& operator=(const TNodeArena&) = delete;
    ~TNodeArena();

    template <class T, class... Args>
    T* New(Args&&... args) {
        static_assert(std::is_base_of_v<TExprBase, T>, "the arena holds nodes");
        void* memory = allocate(sizeof(T), alignof(T));
        T* node = new (memory) T(std::forward<Args>(args)...);
        nodes_.push_back(node);
        return node;
    }
    size_t NodeCount() const noexcept { return nodes_.size(); }

private:
    void* allocate(size_t size, size_t alignment);

    static constexpr size_t kChunkSize = 64 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    std::vector<TExprBase*> nodes_;
};

} // namespace cws

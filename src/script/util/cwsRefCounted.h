// Intrusive reference counting shared by every engine object whose lifetime is truly shared.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace cws {

class TScriptObjInstance;
class TFuncPointer;
class IScriptDynArray;

// Root of every script-visible interface. Interfaces derive from it virtually so that an object
// implementing several of them still has one IInterface; "query an interface" is a dynamic_cast.
class IInterface {
public:
    virtual void _AddRef() noexcept = 0;
    virtual void _Release() noexcept = 0;
    // The script object behind this interface, nil for anything else: what a cell of a class type
    // holds is found without a dynamic_cast.
    virtual TScriptObjInstance* ScriptObject() noexcept { return nullptr; }
    // Likewise the routine value behind it, for calls through routine values.
    virtual TFuncPointer* FuncPointer() noexcept { return nullptr; }
    // Likewise the dynamic array behind it: every element access asks.
    virtual IScriptDynArray* DynArray() noexcept { return nullptr; }

protected:
    IInterface() = default;
    IInterface(const IInterface&) = default;
    IInterface& operator=(const IInterface&) = default;
    virtual ~IInterface() = default;
};

// A new object has count 0; each Ref (or cell) that holds it adds one, and the last release
// destroys it.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) : refCount_(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    void Retain() noexcept { refCount_.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int32_t RefCount() const noexcept { return refCount_.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> refCount_{0};
};

namespace detail {
template <class T>
inline void retainRef(T* p) noexcept {
    if constexpr (std::is_base_of_v<IInterface, T>) p->_AddRef();
    else p->Retain();
}
template <class T>
inline void releaseRef(T* p) noexcept {
    if constexpr (std::is_base_of_v<IInterface, T>) p->_Release();
    else p->Release();
}
} // namespace detail

// Smart pointer over RefCounted objects or IInterface references.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) { if (p_) detail::retainRef(p_); }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
    ~Ref() { if (p_) detail::releaseRef(p_); }

    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    // Hands the reference over to the caller without releasing it.
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    // Takes over a reference the caller already holds.
    static Ref adopt(T* p) noexcept { Ref r; r.p_ = p; return r; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// "Query an interface": the same object seen through another interface, or null.
template <class To, class From>
Ref<To> queryInterface(From* p) {
    return Ref<To>(dynamic_cast<To*>(p));
}
template <class To, class From>
Ref<To> queryInterface(const Ref<From>& p) {
    return queryInterface<To>(p.get());
}

} // namespace cws

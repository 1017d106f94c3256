// The tagged value behind every cell: a 16-bit tag and an 8-byte payload. Strings and interfaces
// are held by reference; copying shares them.
#pragma once

#include <cassert>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

enum VarType : uint16_t {
    varEmpty = 0,
    varNull = 1,
    varDouble = 5,
    varBoolean = 11,
    varUnknown = 13,
    varInt64 = 20,
    varUString = 258,
};

class Variant {
public:
    Variant() noexcept : tag_(varEmpty), i_(0) {}
    Variant(int64_t v) noexcept : tag_(varInt64), i_(v) {}
    Variant(int v) noexcept : Variant(int64_t(v)) {}
    Variant(double v) noexcept : tag_(varDouble), d_(v) {}
    // Only a real bool: a pointer must never turn into a Boolean cell by accident.
    template <class T, std::enable_if_t<std::is_same_v<T, bool>, int> = 0>
    Variant(T v) noexcept : tag_(varBoolean), i_(0) { b_ = v ? -1 : 0; }
    Variant(UnicodeString v) noexcept : tag_(varUString) { new (&s_) UnicodeString(std::move(v)); }
    Variant(const char16_t* v) : Variant(UnicodeString(v)) {}
    // Takes a reference of its own: a cell holding an interface holds one reference.
    explicit Variant(IInterface* v) noexcept : tag_(varUnknown), intf_(v) { if (v) v->_AddRef(); }
    static Variant Null() noexcept { Variant v; v.tag_ = varNull; return v; }

    Variant(const Variant& o) noexcept : tag_(varEmpty), i_(0) { copyFrom(o); }
    Variant(Variant&& o) noexcept : tag_(o.tag_), i_(o.i_) { o.tag_ = varEmpty; o.i_ = 0; }
    ~Variant() { releasePayload(); }

    Variant& operator=(const Variant& o) noexcept {
        if (this != &o) assign(o);
        return *this;
    }
    Variant& operator=(Variant&& o) noexcept {
        if (this != &o) {
            releasePayload();
            tag_ = o.tag_;
            i_ = o.i_;
            o.tag_ = varEmpty;
            o.i_ = 0;
        }
        return *this;
    }
    void swap(Variant& o) noexcept {
        std::swap(tag_, o.tag_);
        std::swap(i_, o.i_);
    }

    uint16_t tag() const noexcept { return tag_; }
    bool isEmpty() const noexcept { return tag_ == varEmpty; }
    bool isNull() const noexcept { return tag_ == varNull; }
    bool isString() const noexcept { return tag_ == varUString; }
    bool isNilOrEmpty() const noexcept { return tag_ == varEmpty || (tag_ == varUnknown && !intf_); }
    // Whether dropping the payload can release anything (and so run code).
    bool holdsReference() const noexcept { return tag_ == varUString || tag_ == varUnknown; }

    // Payload access for hot paths that tested the tag already.
    int64_t int64Payload() const noexcept { assert(tag_ == varInt64); return i_; }
    double doublePayload() const noexcept { assert(tag_ == varDouble); return d_; }
    bool boolPayload() const noexcept { assert(tag_ == varBoolean); return b_ != 0; }
    const UnicodeString& stringPayload() const noexcept { assert(tag_ == varUString); return s_; }
    UnicodeString& stringPayload() noexcept { assert(tag_ == varUString); return s_; }
    IInterface* interfacePayload() const noexcept { assert(tag_ == varUnknown); return intf_; }
    int64_t& int64Ref() noexcept { assert(tag_ == varInt64); return i_; }
    double& doubleRef() noexcept { assert(tag_ == varDouble); return d_; }

    // A store of the same kind changes only the payload; otherwise the cell is re-made.
    void setInt64(int64_t v) noexcept {
        if (tag_ != varInt64) retag(varInt64);
        i_ = v;
    }
    void setDouble(double v) noexcept {
        if (tag_ != varDouble) retag(varDouble);
        d_ = v;
    }
    void setBoolean(bool v) noexcept {
        if (tag_ != varBoolean) retag(varBoolean);
        b_ = v ? -1 : 0;
    }
    void setString(UnicodeString v) noexcept {
        if (tag_ == varUString) {
            s_ = std::move(v);
        } else {
            releasePayload();
            tag_ = varUString;
            new (&s_) UnicodeString(std::move(v));
        }
    }
    void setInterface(IInterface* v) noexcept {
        if (v) v->_AddRef();
        IInterface* old = tag_ == varUnknown ? intf_ : nullptr;
        if (tag_ != varUnknown) releasePayload();
        tag_ = varUnknown;
        intf_ = v;
        if (old) old->_Release();
    }
    void setNull() noexcept { retag(varNull); }
    void clear() noexcept { retag(varEmpty); }

    // The value conversions of the engine (empty, Null, Boolean, Int64, double, string, interface).
    int64_t toInt64() const;
    bool toBoolean() const;
    double toFloat() const;
    UnicodeString toText() const;
    // The interface for tag 13 (may be nil), nil for an empty cell; anything else fails.
    IInterface* toInterface() const;

    // Type names as conversion errors print them.
    static std::u16string_view typeName(uint16_t tag) noexcept;

private:
    void releasePayload() noexcept {
        if (tag_ == varUString) s_.~UnicodeString();
        else if (tag_ == varUnknown && intf_) intf_->_Release();
    }
    // The old payload goes after the cell has its new value: releasing an object may run code
    // that reads the cell.
    void remake(uint16_t tag) noexcept {
        Variant old;
        swap(old);
        tag_ = tag;
        i_ = 0;
    }
    // A payload without references is simply overwritten: nothing can run.
    void retag(uint16_t tag) noexcept {
        if (holdsReference()) {
            remake(tag);
        } else {
            tag_ = tag;
            i_ = 0;
        }
    }
    void copyFrom(const Variant& o) noexcept {
        tag_ = o.tag_;
        if (o.tag_ == varUString) new (&s_) UnicodeString(o.s_);
        else {
            i_ = o.i_;
            if (o.tag_ == varUnknown && intf_) intf_->_AddRef();
        }
    }
    void assign(const Variant& o) noexcept {
        // The source's reference is taken before the target's is dropped, so a target that
        // indirectly owns the source cannot free it mid-copy.
        Variant copy(o);
        swap(copy);
    }
    [[noreturn]] void failCast(std::u16string_view target) const;

    uint16_t tag_;
    union {
        int64_t i_;
        double d_;
        int16_t b_;
        IInterface* intf_;
        UnicodeString s_;
    };
};

static_assert(sizeof(Variant) == 16, "a cell is 16 bytes");

} // namespace cws

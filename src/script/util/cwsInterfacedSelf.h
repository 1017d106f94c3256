// The self-access interface: lets a cell holding only an IInterface reach the object behind it
// and its text forms (variant-to-text conversion prints them).
#pragma once

#include <string_view>

#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class IGetSelf : public virtual IInterface {
public:
    virtual RefCounted* GetSelf() noexcept = 0;
    virtual UnicodeString ScriptTypeName() const = 0;
    virtual UnicodeString ToString() const = 0;
};

// A reference-counted object that implements interfaces; both texts default to the class name.
class TInterfacedSelfObject : public RefCounted, public virtual IGetSelf {
public:
    void _AddRef() noexcept override { Retain(); }
    void _Release() noexcept override { Release(); }

    RefCounted* GetSelf() noexcept override { return this; }
    UnicodeString ScriptTypeName() const override { return UnicodeString(ClassName()); }
    UnicodeString ToString() const override { return UnicodeString(ClassName()); }
    virtual std::u16string_view ClassName() const noexcept { return u"TInterfacedSelfObject"; }
};

} // namespace cws

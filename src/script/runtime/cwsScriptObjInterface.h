// What nodes and the host see of a script object: its cells (the object's fields), its class, the
// host object attached to it and its destroyed mark.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/runtime/cwsDataContext.h"

namespace cws {

class IScriptDynArray;
class TClassSymbol;

// Root of the host objects a script object can carry. The script object never frees one; host
// code finds its own class again with a dynamic_cast.
class THostObject {
public:
    virtual ~THostObject() = default;
};

class IScriptObj : public virtual IDataContext {
public:
    virtual TClassSymbol* ObjectClass() const = 0;
    virtual THostObject* ExternalObject() const = 0;
    virtual void SetExternalObject(THostObject* object) = 0;
    // Once destroyed, every member access through any reference fails; the cells stay while
    // references exist.
    virtual bool IsDestroyed() const = 0;
    virtual void MarkDestroyed(bool flag) = 0;

    // A field's value by name, for the host: the class and then its ancestors are searched, the
    // nearest field of that name answers. None raises "Field "%s" not found in class "%s"".
    virtual UnicodeString FieldText(std::u16string_view name) const = 0;
    virtual int64_t FieldInt(std::u16string_view name) const = 0;
    virtual double FieldFloat(std::u16string_view name) const = 0;
    virtual bool FieldBool(std::u16string_view name) const = 0;
    // Nil when the field holds no dynamic array.
    virtual Ref<IScriptDynArray> FieldDynArray(std::u16string_view name) const = 0;
};

} // namespace cws

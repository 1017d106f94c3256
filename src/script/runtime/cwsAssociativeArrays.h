// Associative arrays: hash maps from keys to values, each of one or more cells, held by
// reference like dynamic arrays. Open addressing with linear probing; deletions move the rest of
// a probe run back, so there are no tombstones.
#pragma once

#include <cstdint>
#include <vector>

#include "script/runtime/cwsDynArrayInterface.h"
#include "script/util/cwsInterfacedSelf.h"
#include "script/util/cwsVariant.h"

namespace cws {

class TAssociativeArraySymbol;
class TTypeSymbol;

class IScriptAssociativeArray : public virtual IGetSelf {
public:
    virtual int64_t Count() const = 0;
    // The value cells stored under the key cells, or nullptr when the key is absent.
    virtual const Variant* Find(const Variant* key) const = 0;
    // The value cells of the key, inserted with the value type's defaults when absent.
    virtual Variant* FindOrAdd(const Variant* key) = 0;
    virtual bool Delete(const Variant* key) = 0;
    virtual void Clear() = 0;
    // The keys in slot order.
    virtual Ref<IScriptDynArray> Keys(TTypeSymbol* keyType) const = 0;
    virtual int32_t KeySize() const = 0;
    virtual int32_t ValueSize() const = 0;
    virtual TTypeSymbol* ValueType() const = 0;
};

Ref<IScriptAssociativeArray> NewAssociativeArray(const TAssociativeArraySymbol& type);
// Lets associative array types make their default value (a new empty map). Idempotent.
void RegisterAssociativeArrayFactory();

} // namespace cws

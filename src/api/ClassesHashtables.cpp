/*
 * Registers the script hash table classes: an ancestor with the members that need no key, and one
 * descendant for each key type. The descendants come from a single template whose static functions
 * forward to the C++ table, so both offer the same methods and differ only in key type and
 * container.
 */
#include "api/ClassesDeclarations.h"
#include "api/ClassesHashTable.h"

namespace plumet {

namespace {

using cws::UnicodeString;

int64_t size(THostHashTable& table) { return table.Size(); }
int64_t capacity(THostHashTable& table) { return table.Capacity(); }
void clear(THostHashTable& table) { table.Clear(); }

THostClass hashtableClass() {
    THostClass table(u"THashtable");
    table.Methods = {
        HostMethod<&size>(u"Size"),
        HostMethod<&capacity>(u"Capacity"),
        HostMethod<&clear>(u"Clear"),
    };
    return table;
}

template <class Table, class Key>
struct TKeyedMembers {
    static void Put(Table& table, Key key, TObjectRef value) { table.Put(key, std::move(value)); }
    static TObjectRef Get(Table& table, Key key) {
        const TObjectRef* value = table.Get(key);
        // An absent key yields an empty reference, and so does a key stored with a null value;
        // HasKey tells the two apart.
        return value ? *value : TObjectRef();
    }
    static TScriptBoolean HasKey(Table& table, Key key) { return table.HasKey(key); }
    static TObjectRef RemoveKey(Table& table, Key key) { return table.RemoveKey(key); }

    // The script name in keyType has to describe the same type as Key, because the "in" operator
    // is declared with it and leads to HasKey.
    static THostClass Class(const char16_t* name, const char16_t* keyType) {
        THostClass cls(name);
        cls.Ancestor = UnicodeString(u"THashtable");
        cls.Create = &CreateOwnHostObject<Table>;
        cls.Destroy = &DestroyOwnHostObject;
        cls.Methods = {
            HostMethod<&Put>(u"Put", {u"Key", u"Value"}),
            HostMethod<&Get>(u"Get", {u"Key"}),
            HostMethod<&HasKey>(u"HasKey", {u"Key"}),
            HostMethod<&RemoveKey>(u"RemoveKey", {u"Key"}),
        };
        cls.Operators = {{cws::ttIN, keyType, u"HasKey"}};
        return cls;
    }
};

} // namespace

std::vector<THostClass> HashtableClasses() {
    return {hashtableClass(), TKeyedMembers<TIntegerHashTable, int64_t>::Class(u"TIntegerHashtable", u"Integer"),
            TKeyedMembers<TStringHashTable, UnicodeString>::Class(u"TStringHashtable", u"String")};
}

} // namespace plumet

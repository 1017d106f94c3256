/*
 * Supplies the script classes TList, TStack, TQueue and TStringBuilder. The first three share one
 * native container, a vector of object references, and differ in the functions registered over it:
 * items are pushed at the back, a stack takes them from the back and a queue from the front. The
 * string builder keeps a growing UTF-16 buffer instead. The free functions receive the container
 * behind the script object, and the class tables at the end bind them to script names.
 */
#include <string>

#include "api/ClassesDeclarations.h"
#include "api/ClassesStringList.h"
#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsScriptObjects.h"

namespace plumet {

namespace {

using cws::UnicodeString;

// TList, TStack and TQueue: script objects compared by identity.
class TObjectList final : public cws::THostObject {
public:
    std::vector<TObjectRef> Items;

    int64_t count() const { return int64_t(Items.size()); }
    // Returns a reference into the vector, so callers can move out of the item or assign to it;
    // the reference is good only until the vector changes. FailListIndex throws, so a bad index
    // never reaches the access below.
    TObjectRef& at(int64_t index) {
        if (index < 0 || index >= count()) FailListIndex(index);
        return Items[size_t(index)];
    }
    // The first match wins, and a null object finds the first null entry.
    int64_t indexOf(const TObjectRef& object) const {
        for (size_t i = 0; i < Items.size(); ++i)
            if (Items[i].get() == object.get()) return int64_t(i);
        return -1;
    }
};

int64_t listAdd(TObjectList& list, TObjectRef object) {
    list.Items.push_back(std::move(object));
    return list.count() - 1;
}
void listClear(TObjectList& list) { list.Items.clear(); }
int64_t listCount(TObjectList& list) { return list.count(); }
void listDelete(TObjectList& list, int64_t index) {
    // Called only for its range check, since erasing at an invalid position is undefined
    // behaviour.
    list.at(index);
    list.Items.erase(list.Items.begin() + index);
}
TObjectRef listGetItems(TObjectList& list, int64_t index) { return list.at(index); }
int64_t listIndexOf(TObjectList& list, TObjectRef object) { return list.indexOf(object); }
void listInsert(TObjectList& list, int64_t index, TObjectRef object) {
    // An index equal to the count is allowed and appends, which is why at() cannot do this check.
    if (index < 0 || index > list.count()) FailListIndex(index);
    list.Items.insert(list.Items.begin() + index, std::move(object));
}
// Removes only the first occurrence and returns the index it had, or -1 with the list unchanged.
int64_t listRemove(TObjectList& list, TObjectRef object) {
    const int64_t index = list.indexOf(object);
    if (index >= 0) list.Items.erase(list.Items.begin() + index);
    return index;
}
void listSetItems(TObjectList& list, int64_t index, TObjectRef object) { list.at(index) = std::move(object); }
TScriptBoolean listContains(TObjectList& list, TObjectRef object) { return list.indexOf(object) >= 0; }

void listPush(TObjectList& list, TObjectRef object) { list.Items.push_back(std::move(object)); }
TObjectRef stackPop(TObjectList& list) {
    // On an empty list the index is -1, so at() throws before anything is removed. Otherwise the
    // reference is moved out first, because pop_back destroys the slot.
    TObjectRef top = std::move(list.at(list.count() - 1));
    list.Items.pop_back();
    return top;
}
TObjectRef stackPeek(TObjectList& list) { return list.at(list.count() - 1); }
TObjectRef queuePop(TObjectList& list) {
    TObjectRef first = std::move(list.at(0));
    // The remaining items shift down by one, so the cost grows with the length of the queue.
    list.Items.erase(list.Items.begin());
    return first;
}
TObjectRef queuePeek(TObjectList& list) { return list.at(0); }

THostClass listClass() {
    THostClass list(u"TList");
    list.Create = &CreateOwnHostObject<TObjectList>;
    list.Destroy = &DestroyOwnHostObject;
    list.Methods = {
        HostMethod<&listAdd>(u"Add", {u"Obj"}),
        HostMethod<&listClear>(u"Clear"),
        HostMethod<&listCount>(u"Count"),
        HostMethod<&listDelete>(u"Delete", {u"Index"}),
        HostMethod<&listGetItems>(u"GetItems", {u"Index"}),
        HostMethod<&listIndexOf>(u"IndexOf", {u"Obj"}),
        HostMethod<&listInsert>(u"Insert", {u"Index", u"Obj"}),
        HostMethod<&listRemove>(u"Remove", {u"Obj"}),
        HostMethod<&listSetItems>(u"SetItems", {u"Index", u"Value"}),
        HostMethod<&listContains>(u"Contains", {u"obj"}),
    };
    list.Properties = {{u"Items", u"TObject", cws::ParseParamStrings({u"x", u"Integer"}), u"GetItems", u"SetItems", true}};
    // Operators and the Items property name their methods by string, so renaming an entry above
    // needs the same change here.
    list.Operators = {{cws::ttPLUS_ASSIGN, u"TObject", u"Add"},
                      {cws::ttMINUS_ASSIGN, u"TObject", u"Remove"},
                      {cws::ttIN, u"TObject", u"Contains"}};
    return list;
}

// Pop and Peek are template parameters because HostMethod needs its function at compile time.
// After pushing A, B and C, Pop gives C with the stack functions and A with the queue functions.
template <auto Pop, auto Peek>
THostClass stackLikeClass(const char16_t* name) {
    THostClass cls(name);
    cls.Create = &CreateOwnHostObject<TObjectList>;
    cls.Destroy = &DestroyOwnHostObject;
    cls.Methods = {
        HostMethod<&listPush>(u"Push", {u"Obj"}),
        HostMethod<Pop>(u"Pop"),
        HostMethod<Peek>(u"Peek"),
        HostMethod<&listCount>(u"Count"),
    };
    return cls;
}

class TStringBuilder final : public cws::THostObject {
public:
    std::u16string Text;
};

// Answers the builder itself, so that calls chain.
cws::Variant builderAppend(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
    // The argument is converted to text first, so values other than strings can be appended. This
    // is a raw handler because it needs the script object itself for its result.
    HostObjectOf<TStringBuilder>(self).Text += args[0].toText().view();
    return cws::Variant(static_cast<cws::IInterface*>(self));
}
// Counts UTF-16 code units, so a character outside the basic plane counts as two.
int64_t builderLength(TStringBuilder& builder) { return int64_t(builder.Text.size()); }
void builderClear(TStringBuilder& builder) { builder.Text.clear(); }
UnicodeString builderToString(TStringBuilder& builder) { return UnicodeString(builder.Text); }

THostClass stringBuilderClass() {
    THostClass builder(u"TStringBuilder");
    builder.Create = &CreateOwnHostObject<TStringBuilder>;
    builder.Methods = {
        HostHandler(u"Append", {u"value", u"Variant"}, u"TStringBuilder", &builderAppend),
        HostMethod<&builderLength>(u"Length"),
        HostMethod<&builderClear>(u"Clear"),
        HostMethod<&builderToString>(u"ToString"),
    };
    builder.Operators = {{cws::ttPLUS_ASSIGN, u"Variant", u"Append"}};
    return builder;
}

} // namespace

cws::Variant DestroyOwnHostObject(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant*, size_t) {
    // A null self, or one with no script object behind it, is left alone.
    if (cws::TScriptObjInstance* object = self ? self->ScriptObject() : nullptr) object->AdoptExternalObject(nullptr);
    return {};
}

std::vector<THostClass> ObjectListClasses() {
    return {listClass(), stackLikeClass<&stackPop, &stackPeek>(u"TStack"), stackLikeClass<&queuePop, &queuePeek>(u"TQueue"),
            stringBuilderClass()};
}

} // namespace plumet

/*
 * Registers the script classes TStrings and TStringList over one C++ type, THostStringList. Small
 * free functions adapt its members, and HostMethod derives the script types from their signatures;
 * handlers that work with files, a var parameter or a second object read the raw arguments
 * themselves. Each method call fetches the list from the script object, where Create put it, and
 * fails if there is none. Properties and operators hold no code and only name methods. TStringList
 * adds sorting, searching, case and duplicate settings to what it inherits.
 */
#include <string>

#include "api/ClassesDeclarations.h"
#include "api/ClassesStringList.h"
#include "script/runtime/cwsExecution.h"
#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/util/cwsFileSystem.h"
#include "script/util/cwsStream.h"

namespace plumet {

namespace {

using cws::UnicodeString;
using L = THostStringList;

// TStringList has no constructor of its own: it inherits TStrings', which keeps a list the object
// already has.
cws::Variant stringsCreate(cws::TcwsExecution& exec, const cws::TExprBase& call, cws::IScriptObj* self, cws::Variant* args,
                           size_t count) {
    // A second Create on a live object ends here, so its strings stay. A null self goes on to
    // AdoptHostObject, which raises the error for it.
    if (self && self->ExternalObject()) return {};
    return CreateOwnHostObject<L>(exec, call, self, args, count);
}

// A default argument is not part of a function's type, so binding THostStringList::Add directly
// would make scripts pass an object each time. Two wrappers give them Add with one parameter and
// AddObject with two.
int64_t add(L& list, const UnicodeString& text) { return list.Add(text); }
int64_t addObject(L& list, const UnicodeString& text, TObjectRef object) { return list.Add(text, std::move(object)); }
void clear(L& list) { list.Clear(); }
void deleteAt(L& list, int64_t index) { list.Delete(index); }
void exchange(L& list, int64_t a, int64_t b) { list.Exchange(a, b); }
// Bound twice below, as Get and as GetStrings, the reader of the Strings property.
UnicodeString get(L& list, int64_t index) { return list.Get(index); }
UnicodeString getCommaText(L& list) { return list.CommaText(); }
int64_t getCount(L& list) { return list.Count(); }
UnicodeString getNames(L& list, int64_t index) { return list.Name(index); }
TObjectRef getObjects(L& list, int64_t index) { return list.Object(index); }
UnicodeString getText(L& list) { return list.Text(); }
UnicodeString getValues(L& list, const UnicodeString& name) { return list.Value(name); }
UnicodeString getValueFromIndex(L& list, int64_t index) { return list.ValueFromIndex(index); }
void insertObject(L& list, int64_t index, const UnicodeString& text, TObjectRef object) {
    list.Insert(index, text, std::move(object));
}
int64_t indexOf(L& list, const UnicodeString& text) { return list.IndexOf(text); }
int64_t indexOfName(L& list, const UnicodeString& name) { return list.IndexOfName(name); }
// The parameter is a counted reference because that is what the binding converts a script object
// to; nil arrives as a null pointer.
int64_t indexOfObject(L& list, TObjectRef object) { return list.IndexOfObject(object.get()); }
void insert(L& list, int64_t index, const UnicodeString& text) { list.Insert(index, text); }
void move(L& list, int64_t from, int64_t to) { list.Move(from, to); }
void setCommaText(L& list, const UnicodeString& text) { list.SetCommaText(text); }
void setObjects(L& list, int64_t index, TObjectRef object) { list.SetObject(index, std::move(object)); }
void setStrings(L& list, int64_t index, const UnicodeString& text) { list.Put(index, text); }
void setText(L& list, const UnicodeString& text) { list.SetText(text); }
void setValues(L& list, const UnicodeString& name, const UnicodeString& value) { list.SetValue(name, value); }
void setValueFromIndex(L& list, int64_t index, const UnicodeString& value) { list.SetValueFromIndex(index, value); }
// Deletes one entry at most, even if the list holds equal strings. An absent string gives a
// negative index and is passed over without an error, which also holds for the -= operator.
void remove(L& list, const UnicodeString& text) {
    const int64_t index = list.IndexOf(text);
    if (index >= 0) list.Delete(index);
}
// Index 0 is a hit, hence >= 0. The result type is TScriptBoolean because a plain bool would be
// declared to scripts as a Variant.
TScriptBoolean contains(L& list, const UnicodeString& text) { return list.IndexOf(text) >= 0; }

cws::Variant addStrings(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
    L& list = HostObjectOf<L>(self);
    // Nil and values that are not objects both end as a null source and get the same message. A
    // live object that holds no string list passes this test and fails in HostObjectOf instead,
    // with its class named.
    cws::IInterface* other = args[0].tag() == cws::varUnknown ? args[0].interfacePayload() : nullptr;
    cws::TScriptObjInstance* source = other ? other->ScriptObject() : nullptr;
    if (!source) throw cws::Exception(u"Object not instantiated");
    list.AddStrings(HostObjectOf<L>(source));
    return {};
}

// The file holds UTF-16 code units, little-endian, without a byte-order mark.
cws::Variant loadFromFile(cws::TcwsExecution& exec, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
    L& list = HostObjectOf<L>(self);
    std::unique_ptr<cws::TStream> stream = exec.FileSystem().OpenFile(args[0].toText(), cws::fomReadOnly);
    const std::string bytes = stream->ReadAll();
    // The division drops an odd last byte: 5 bytes give 2 units.
    std::u16string text(bytes.size() / 2, u'\0');
    // Both uint8_t casts matter where char is signed. The bytes AC 20 give 0xAC | 0x20 << 8 =
    // 0x20AC, the euro sign; without the first cast AC would widen to a negative number and its
    // sign bits would overwrite the high byte.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(uint8_t(bytes[2 * i]) | (uint16_t(uint8_t(bytes[2 * i + 1])) << 8));
    // The list is changed only now, so a file that cannot be opened or read leaves the old strings
    // in place.
    list.SetText(UnicodeString(text));
    return {};
}

cws::Variant saveToFile(cws::TcwsExecution& exec, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
    const UnicodeString text = HostObjectOf<L>(self).Text();
    std::string bytes(text.length() * 2, '\0');
    for (size_t i = 0; i < text.length(); ++i) {
        // Low byte first, matching loadFromFile: 0x20AC is written as AC 20. A character beyond 16
        // bits is already two units here and needs no special case.
        bytes[2 * i] = char(text[i] & 0xFF);
        bytes[2 * i + 1] = char(text[i] >> 8);
    }
    // Opened only after the bytes are complete, so an object without a list fails before the file
    // system is asked for anything.
    std::unique_ptr<cws::TStream> stream = exec.FileSystem().OpenFile(args[0].toText(), cws::fomCreate);
    stream->Write(bytes.data(), bytes.size());
    // Not reached when Write throws.
    stream->Commit();
    return {};
}

THostClass stringsClass() {
    THostClass strings(u"TStrings");
    strings.Create = &stringsCreate;
    strings.Destroy = &DestroyOwnHostObject;
    // The properties and operators below refer to these entries by script name. Renaming one here
    // means renaming it there too, since methodNamed throws for a name it cannot find. HostMethod
    // needs one name per C++ parameter after the list.
    strings.Methods = {
        HostMethod<&add>(u"Add", {u"Str"}),
        HostMethod<&addObject>(u"AddObject", {u"S", u"AObject"}),
        HostHandler(u"AddStrings", {u"Strings", u"TStringList"}, u"", &addStrings),
        HostMethod<&clear>(u"Clear"),
        HostMethod<&deleteAt>(u"Delete", {u"Index"}),
        HostMethod<&exchange>(u"Exchange", {u"Index1", u"Index2"}),
        HostMethod<&get>(u"Get", {u"Index"}),
        HostMethod<&getCommaText>(u"GetCommaText"),
        HostMethod<&getCount>(u"GetCount"),
        HostMethod<&getNames>(u"GetNames", {u"Index"}),
        HostMethod<&getObjects>(u"GetObjects", {u"Index"}),
        HostMethod<&get>(u"GetStrings", {u"Index"}),
        HostMethod<&getText>(u"GetText"),
        HostMethod<&getValues>(u"GetValues", {u"Str"}),
        HostMethod<&getValueFromIndex>(u"GetValueFromIndex", {u"Index"}),
        HostMethod<&insertObject>(u"InsertObject", {u"Index", u"S", u"AObject"}),
        HostMethod<&indexOf>(u"IndexOf", {u"Str"}),
        HostMethod<&indexOfName>(u"IndexOfName", {u"Str"}),
        HostMethod<&indexOfObject>(u"IndexOfObject", {u"AObject"}),
        HostMethod<&insert>(u"Insert", {u"Index", u"Str"}),
        HostHandler(u"LoadFromFile", {u"FileName", u"String"}, u"", &loadFromFile),
        HostMethod<&move>(u"Move", {u"CurIndex", u"NewIndex"}),
        HostHandler(u"SaveToFile", {u"FileName", u"String"}, u"", &saveToFile),
        HostMethod<&setCommaText>(u"SetCommaText", {u"Value"}),
        HostMethod<&setObjects>(u"SetObjects", {u"Index", u"Value"}),
        HostMethod<&setStrings>(u"SetStrings", {u"Index", u"Value"}),
        HostMethod<&setText>(u"SetText", {u"Value"}),
        HostMethod<&setValues>(u"SetValues", {u"Str", u"Value"}),
        HostMethod<&setValueFromIndex>(u"SetValueFromIndex", {u"Index", u"Value"}),
        HostMethod<&remove>(u"Remove", {u"str"}),
        HostMethod<&contains>(u"Contains", {u"str"}),
    };
    const cws::TParamArray byIndex = cws::ParseParamStrings({u"x", u"Integer"});
    // Accessors take the index parameters first and a setter takes the new value last, as in
    // setObjects(list, index, object). An empty last name makes Count and Names read-only. The
    // true on Strings makes it the default property, so list[0] reads through GetStrings.
    strings.Properties = {
        {u"Text", u"String", {}, u"GetText", u"SetText"},
        {u"Count", u"Integer", {}, u"GetCount", {}},
        {u"CommaText", u"String", {}, u"GetCommaText", u"SetCommaText"},
        {u"Strings", u"String", byIndex, u"GetStrings", u"SetStrings", true},
        {u"Objects", u"TObject", byIndex, u"GetObjects", u"SetObjects"},
        {u"Names", u"String", byIndex, u"GetNames", {}},
        {u"Values", u"String", cws::ParseParamStrings({u"s", u"String"}), u"GetValues", u"SetValues"},
        {u"ValueFromIndex", u"String", byIndex, u"GetValueFromIndex", u"SetValueFromIndex"},
    };
    // Each operator runs a method with the String operand as its argument: list += 'a' calls
    // Add('a').
    strings.Operators = {{cws::ttPLUS_ASSIGN, u"String", u"Add"},
                         {cws::ttMINUS_ASSIGN, u"String", u"Remove"},
                         {cws::ttIN, u"String", u"Contains"}};
    return strings;
}

void sort(L& list) { list.Sort(); }
int64_t getDuplicates(L& list) { return list.Duplicates(); }
// Only stores the setting; entries already in the list are not looked at again. The unit's
// constants dupIgnore, dupError and dupAccept supply the values 0, 1 and 2.
void setDuplicates(L& list, int64_t duplicates) { list.SetDuplicates(duplicates); }
TScriptBoolean getSorted(L& list) { return list.Sorted(); }
void setSorted(L& list, TScriptBoolean sorted) { list.SetSorted(sorted); }
TScriptBoolean getCaseSensitive(L& list) { return list.CaseSensitive(); }
void setCaseSensitive(L& list, TScriptBoolean caseSensitive) { list.SetCaseSensitive(caseSensitive); }

// Reads its arguments by hand because a function bound with HostMethod gets converted copies and
// could not hand the index back. The "@" before Index in the table declares the var parameter that
// args[1] stands for.
cws::Variant find(cws::TcwsExecution&, const cws::TExprBase&, cws::IScriptObj* self, cws::Variant* args, size_t) {
    int64_t index = 0;
    const bool found = HostObjectOf<L>(self).Find(args[0].toText(), index);
    // Written on a miss as well: the index then tells where the string would go.
    args[1] = cws::Variant(index);
    return cws::Variant(found);
}

THostClass stringListClass() {
    THostClass list(u"TStringList");
    // Replaces the default ancestor TObject, so Text, Strings, the operators, Create and Destroy
    // all come from TStrings and only the additions are listed.
    list.Ancestor = UnicodeString(u"TStrings");
    list.Methods = {
        HostMethod<&sort>(u"Sort"),
        HostHandler(u"Find", {u"S", u"String", u"@Index", u"Integer"}, u"Boolean", &find),
        HostMethod<&getDuplicates>(u"GetDuplicates"),
        HostMethod<&setDuplicates>(u"SetDuplicates", {u"Value"}),
        HostMethod<&getSorted>(u"GetSorted"),
        HostMethod<&setSorted>(u"SetSorted", {u"Value"}),
        HostMethod<&getCaseSensitive>(u"GetCaseSensitive"),
        HostMethod<&setCaseSensitive>(u"SetCaseSensitive", {u"value"}),
    };
    list.Properties = {
        {u"Duplicates", u"Integer", {}, u"GetDuplicates", u"SetDuplicates"},
        {u"Sorted", u"Boolean", {}, u"GetSorted", u"SetSorted"},
        {u"CaseSensitive", u"Boolean", {}, u"GetCaseSensitive", u"SetCaseSensitive"},
    };
    return list;
}

} // namespace

// The ancestor stands ahead of the class that names it.
std::vector<THostClass> StringListClasses() { return {stringsClass(), stringListClass()}; }

} // namespace plumet

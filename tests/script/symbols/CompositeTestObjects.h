// Builders for the composite type tests: members declared the way the compiler declares them.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "RoutineTestObjects.h"
#include "script/base/cwsErrors.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsHelperSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"

namespace cws::testing {

constexpr TcwsVisibility kPrivate = TcwsVisibility::cvPrivate;
constexpr TcwsVisibility kProtected = TcwsVisibility::cvProtected;
constexpr TcwsVisibility kPublic = TcwsVisibility::cvPublic;
constexpr TcwsVisibility kPublished = TcwsVisibility::cvPublished;

using Params = std::vector<std::pair<const char16_t*, TTypeSymbol*>>;

// What a test wants to differ from a plain public procedure. Designated initializers must follow
// the order of these fields, so moving a field breaks the calls that name several of them.
struct MethodShape {
    TRoutineKind kind = TRoutineKind::rkProcedure;
    TTypeSymbol* result = nullptr;
    Params params = {};
    TMethodAttributes attributes = {};
    TcwsVisibility visibility = kPublic;
    bool isClassMethod = false;
};

// A source method made by its owner, with its attributes set before the owner adopts it.
inline TSourceMethodSymbol* addMethod(TCompositeTypeSymbol& owner, std::u16string_view name, const MethodShape& shape = {}) {
    // The owner makes the method, so the form of Self fits the kind of owner before any declared
    // parameter is appended.
    Ref<TSourceMethodSymbol> method = owner.MakeMethod(shape.kind, shape.visibility, shape.isClassMethod);
    method->Rename(UnicodeString(name));
    method->AssignResultType(shape.result);
    for (auto [paramName, type] : shape.params) method->AppendParam(makeRef<TParamSymbol>(paramName, type));
    // Attributes are tried by number from 0 to 15. An attribute numbered 16 or higher would be
    // dropped without notice, so the bound has to grow with the enumeration.
    for (unsigned a = 0; a < 16; ++a)
        if (shape.attributes.Contains(TMethodAttribute(a))) method->SetAttribute(TMethodAttribute(a));
    owner.AdoptMethod(method);
    // The local reference ends here, so the pointer stays valid only while the owner holds the
    // method. The same goes for addField.
    return method.get();
}

inline TSourceMethodSymbol* addVirtual(TCompositeTypeSymbol& owner, std::u16string_view name) {
    return addMethod(owner, name, {.attributes = {TMethodAttribute::maVirtual}});
}

// The link to the parent is made after adoption, and the override attribute comes from
// MarkOverride, not from the shape.
inline TSourceMethodSymbol* addOverride(TCompositeTypeSymbol& owner, std::u16string_view name, TMethodSymbol& parent) {
    TSourceMethodSymbol* method = addMethod(owner, name);
    method->MarkOverride(parent);
    return method;
}

inline TFieldSymbol* addField(TCompositeTypeSymbol& owner, std::u16string_view name, TTypeSymbol* type,
                              TcwsVisibility visibility = kPublic) {
    auto field = makeRef<TFieldSymbol>(UnicodeString(name), type, visibility);
    owner.AdoptField(field);
    return field.get();
}

inline Ref<TClassSymbol> classOf(std::u16string_view name, TClassSymbol* parent = nullptr) {
    auto cls = makeRef<TClassSymbol>(UnicodeString(name));
    // The parent is set before the caller adds members, so these are declared in a class that
    // already has its ancestor.
    if (parent) cls->SetParent(*parent);
    return cls;
}

inline Ref<TInterfaceSymbol> interfaceOf(std::u16string_view name, TInterfaceSymbol* parent = nullptr) {
    auto intf = makeRef<TInterfaceSymbol>(UnicodeString(name));
    if (parent) intf->SetParent(*parent);
    return intf;
}

// Positions need a source file to point to. Messages expected for this main module name show line
// and column but no file name.
inline Ref<TSourceFile> mainSource() {
    auto source = makeRef<TSourceFile>();
    source->SourceName = kMainModuleName;
    return source;
}

// The fix code of the message at index.
inline std::string fixCode(const TcwsCompileMessageList& messages, size_t index) {
    // A message of another class, one without an AutoFix and one with another kind of AutoFix all
    // end in the same "(no fix)" text, as a failed cast gives null.
    auto* message = dynamic_cast<TScriptMessage*>(messages.Item(index));
    auto* fix = message ? dynamic_cast<TcwsAFAAddImplementation*>(message->AutoFix.get()) : nullptr;
    return fix ? text(fix->Caption) + ": " + text(fix->Code) : std::string("(no fix)");
}

} // namespace cws::testing

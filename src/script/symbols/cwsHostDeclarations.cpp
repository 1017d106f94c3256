/*
 * Turns host declarations, given as records of names and flags, into typed symbols for scripts.
 * HostMethodShape settles a method's kind, class side and result; CompleteHostMethod then builds
 * its parameters, looks for a member it clashes with or hides, and applies the attributes.
 * BuildParams also serves plain routines, resolving type names against the table and converting
 * defaults to the parameter's type. Declaration errors are thrown, so a method may be partly
 * completed when the caller regains control.
 */
#include "script/symbols/cwsHostDeclarations.h"

#include <algorithm>
#include <cassert>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsScriptErrors.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

namespace cws {

namespace {

using A = TMethodAttribute;

// Parameters of built-ins typed "array of Any Type" get their array type made on first use.
constexpr std::u16string_view kArrayOfAnyType = u"array of Any Type";

UnicodeString formatted(std::u16string_view format, std::initializer_list<UnicodeString> texts) {
    std::vector<Variant> args(texts.begin(), texts.end());
    return Format(format, args);
}

TTypeSymbol* lookupHostType(const TSymbolTable& table, std::u16string_view name) {
    return table.LookupType(name, TcwsVisibility::cvMagic);
}

TTypeSymbol* resolveParamType(TSymbolTable& table, const TParamRec& decl) {
    TTypeSymbol* type = lookupHostType(table, decl.DeclType.view());
    // Only this exact spelling is made on demand. If Any Type or Integer is absent from the table,
    // the type stays null and the throw below names the parameter.
    if (!type && decl.DeclType.view() == kArrayOfAnyType) {
        TTypeSymbol* anyType = lookupHostType(table, u"Any Type");
        TTypeSymbol* integer = lookupHostType(table, u"Integer");
        if (anyType && integer) {
            auto array = makeRef<TDynamicArraySymbol>(decl.DeclType, anyType, integer);
            // The returned pointer outlives the local reference, so the array relies on the
            // table's adoption, which also lets later parameters find it by name.
            table.Adopt(array.get());
            type = array.get();
        }
    }
    if (!type)
        throw Exception(formatted(u"Type \"%s\" not found for parameter \"%s\"", {decl.DeclType, decl.DeclName}));
    return type;
}

// Sets have a word per 64 elements: a default fills the first, the others start empty.
int64_t setDefaultWord(const Variant& value) {
    // The text is checked only by the assert; with asserts compiled out, any string gives the
    // empty set. A number is taken as the bits of the first word, so 5 stores binary 101.
    if (value.isString()) {
        [[maybe_unused]] std::u16string_view text = value.stringPayload().view();
        assert((text.empty() || text == u"[]") && "a set default is [] or a number");
        return 0;
    }
    assert((value.tag() == varInt64 || value.tag() == varDouble) && "a set default is [] or a number");
    return value.toInt64();
}

// The declared default, converted to the parameter's type.
Ref<IDataContext> convertedDefault(const TParamRec& decl, const TTypeSymbol& type) {
    // The default must occupy exactly one cell of its context, counted from the base offset,
    // because only cell 0 is read below.
    assert(decl.DeclDefault && decl.DeclDefault->CellCapacity() - decl.DeclDefault->BaseOffset() == 1 &&
           "a declared default is one cell");
    Variant value = decl.DeclDefault->ReadVariant(0);
    // At least one cell is reserved, so the writes to cell 0 have room even for a type whose
    // CellCount is 0.
    auto data = makeRef<TDataContext>(std::max<int64_t>(1, type.CellCount));
    // The core type picks the write, so an alias of Integer is stored as an integer. A type
    // outside the listed families, or one without a core type, keeps the value as a Variant.
    const TTypeSymbol* core = type.CoreType();
    if (dynamic_cast<const TBaseStringSymbol*>(core)) {
        data->WriteVariant(0, value);
    } else if (dynamic_cast<const TBaseIntegerSymbol*>(core)) {
        data->WriteInteger(0, value.toInt64());
    } else if (dynamic_cast<const TBaseFloatSymbol*>(core)) {
        data->WriteFloat(0, value.toFloat());
    } else if (dynamic_cast<const TBaseBooleanSymbol*>(core)) {
        // Booleans are compared as text: a value reading True gives true, and every other text,
        // "1" included, gives false.
        data->WriteBoolean(0, sameNames(value.toText().view(), u"True"));
    } else if (dynamic_cast<const TSetOfSymbol*>(core)) {
        data->WriteInteger(0, setDefaultWord(value));
        // A set of three cells gets the default in cell 0 and zeros in cells 1 and 2.
        for (int64_t i = 1; i < type.CellCount; ++i) data->WriteInteger(i, 0);
    } else {
        data->WriteVariant(0, value);
    }
    return data;
}

Ref<TParamSymbol> paramFor(const TParamRec& decl, TTypeSymbol* type) {
    // Defaults are handled first so that combining one with var or const is refused rather than
    // one of the two being dropped. Without a default, var wins over const when both flags are
    // set.
    if (decl.DeclHasDefault) {
        if (decl.DeclIsVar) throw Exception(UnicodeString(u"var parameter cannot have a default value"));
        if (decl.DeclIsConst) throw Exception(UnicodeString(u"const parameter cannot have a default value"));
        Ref<IDataContext> value = convertedDefault(decl, *type);
        return makeRef<TParamSymbolWithDefaultValue>(decl.DeclName, type, value.get(), decl.DeclFlags);
    }
    if (decl.DeclIsVar) return makeRef<TVarParamSymbol>(decl.DeclName, type, decl.DeclFlags);
    if (decl.DeclIsConst) return MakeConstParam(decl.DeclName, type, decl.DeclFlags);
    return makeRef<TParamSymbol>(decl.DeclName, type, decl.DeclFlags);
}

[[noreturn]] void failMethod(std::u16string_view format, const UnicodeString& name) {
    throw EScriptError(formatted(format, {name}));
}

// A member of the method's name already declared: errors for clashes, else the method it hides.
TMethodSymbol* checkExistingMember(TMethodSymbol& method, const IMethodOwner& owner, bool overloaded,
                                   bool matchSignature) {
    // An owner without a member table has nothing to clash with or hide, so the method counts as
    // new.
    TMembersSymbolTable* members = owner.Members();
    if (!members) return nullptr;
    TSymbol* found;
    // With matchSignature, only a routine with the same kind, result and parameters is found, so
    // an overload with other parameters passes. The method's own parameters must be built by then.
    // Otherwise the first member found by name counts, whatever its signature.
    if (matchSignature) {
        TPerfectMatchEnumerator match{&method};
        members->EachNamedInScope(method.Name.view(), match);
        found = match.Match;
    } else {
        found = members->LookupFrom(method.Name.view(), method.Owner);
    }
    if (!found) return nullptr;
    switch (owner.MemberClassOf(*found)) {
    case TMemberClass::mcField:
        throw Exception(formatted(u"There is already a field with name \"%s\"", {method.Name}));
    case TMemberClass::mcProperty:
        throw Exception(formatted(u"There is already a property with name \"%s\"", {method.Name}));
    case TMemberClass::mcOther: break;
    }
    auto* existing = dynamic_cast<TMethodSymbol*>(found);
    // Sharing the owner makes the two siblings in one type, which is allowed only if both are
    // overloads. A method from another owner, such as an ancestor, skips these checks and is
    // returned as the one being hidden.
    if (existing && existing->Owner == method.Owner) {
        if (!overloaded) failMethod(u"There is already a method with name \"%s\"", method.Name);
        if (!existing->IsOverloaded()) failMethod(u"Previous symbol \"%s\" not marked as overloaded", method.Name);
    }
    return existing;
}

// Each branch compares the whole set, so only the listed combinations pass: virtual with abstract
// is accepted, abstract alone ends in the final throw. Reintroduce alone is accepted and changes
// nothing, and static needs a class method.
void applyHostAttributes(TMethodSymbol& method, TMethodAttributes attributes) {
    if (attributes == TMethodAttributes{}) return;
    if (attributes == TMethodAttributes{A::maVirtual}) {
        method.SetAttribute(A::maVirtual);
    } else if (attributes == TMethodAttributes{A::maVirtual, A::maAbstract}) {
        method.SetAttribute(A::maVirtual);
        method.SetAttribute(A::maAbstract);
    } else if (attributes == TMethodAttributes{A::maVirtual, A::maOverride}) {
        // Only a method of an ancestor can be overridden, not an overload beside this one.
        TMethodSymbol* parent =
            method.ParentMethod && method.ParentMethod->Owner != method.Owner ? method.ParentMethod : nullptr;
        if (!parent) failMethod(u"Method %s not found in parent class. Cannot override", method.Name);
        if (!parent->HasAttribute(A::maVirtual))
            failMethod(u"Inherited method \"%s\" isn't virtual. \"override\" not applicable", method.Name);
        // Final is tested apart from virtual because a method can carry both, and would then pass
        // the check above.
        if (parent->HasAttribute(A::maFinal))
            failMethod(u"Method \"%s\" marked as final. \"override\" not applicable", method.Name);
        method.MarkOverride(*parent);
    } else if (attributes == TMethodAttributes{A::maReintroduce}) {
    } else if (method.IsClassMethod() && (attributes == TMethodAttributes{A::maStatic} ||
                                          attributes == TMethodAttributes{A::maStatic, A::maClassMethod})) {
        method.MarkStatic();
    } else {
        throw EScriptError(UnicodeString(u"Invalid argument combination"));
    }
}

} // namespace

// Neighbouring parameters of one type share a lookup: Integer, Integer, String needs two, while
// Integer, String, Integer needs three, as only the last name is remembered. Parameters reach take
// in declared order, and those before a failing one have already been handed over.
void BuildParams(TSymbolTable& table, const TParamArray& declarations,
                 const std::function<void(Ref<TParamSymbol>)>& take) {
    TTypeSymbol* type = nullptr;
    const UnicodeString* typeName = nullptr;
    for (const TParamRec& decl : declarations) {
        // typeName points into the declarations rather than copying the name, which holds because
        // the array outlives the loop.
        if (!typeName || !sameNames(typeName->view(), decl.DeclType.view())) {
            type = resolveParamType(table, decl);
            typeName = &decl.DeclType;
        }
        take(paramFor(decl, type));
    }
}

void BuildParams(TFuncSymbol& routine, TSymbolTable& table, const TParamArray& declarations) {
    BuildParams(table, declarations, [&routine](Ref<TParamSymbol> param) { routine.AppendParam(std::move(param)); });
}

TTypeSymbol* ResolveResultType(TSymbolTable& table, std::u16string_view typeName) {
    TSymbol* symbol = table.LookupScoped(typeName, TcwsVisibility::cvMagic);
    // A symbol that is found but doesn't denote a type, a helper for example, is reported as
    // unknown just like a missing name.
    auto* type = symbol && symbol->DenotesType() ? dynamic_cast<TTypeSymbol*>(symbol) : nullptr;
    if (!type) throw Exception(formatted(u"Type \"%s\" unknown", {UnicodeString(typeName)}));
    return type;
}

// Starts from a plain procedure, so mkProcedure changes nothing and mkClassProcedure only sets the
// class flag.
THostMethodShape HostMethodShape(TSymbolTable& table, TMethodKind methodKind, std::u16string_view resultTypeName) {
    THostMethodShape shape{TRoutineKind::rkProcedure, false, nullptr};
    switch (methodKind) {
    case TMethodKind::mkProcedure: break;
    case TMethodKind::mkFunction: shape.Kind = TRoutineKind::rkFunction; break;
    case TMethodKind::mkConstructor: shape.Kind = TRoutineKind::rkConstructor; break;
    case TMethodKind::mkDestructor: shape.Kind = TRoutineKind::rkDestructor; break;
    case TMethodKind::mkMethod: shape.Kind = TRoutineKind::rkMethod; break;
    case TMethodKind::mkClassProcedure: shape.IsClassMethod = true; break;
    case TMethodKind::mkClassFunction: shape = {TRoutineKind::rkFunction, true, nullptr}; break;
    case TMethodKind::mkClassMethod: shape = {TRoutineKind::rkMethod, true, nullptr}; break;
    }
    // A function must name a result, a method may, and the other kinds must not. mkClassMethod
    // with an empty name therefore gives a class method with a null Result, while mkFunction with
    // an empty name throws.
    bool returnsValue = shape.Kind == TRoutineKind::rkFunction || shape.Kind == TRoutineKind::rkMethod;
    if (!resultTypeName.empty()) {
        if (!returnsValue) throw Exception(UnicodeString(u"No result type required"));
        shape.Result = ResolveResultType(table, resultTypeName);
    } else if (shape.Kind == TRoutineKind::rkFunction) {
        throw Exception(UnicodeString(u"Result type expected"));
    }
    return shape;
}

void CompleteHostMethod(TMethodSymbol& method, TSymbolTable& table, const TParamArray& params,
                        TMethodAttributes attributes, bool overloaded) {
    // Parameters come first because the search for an existing member may compare signatures.
    BuildParams(method, table, params);
    auto* owner = dynamic_cast<IMethodOwner*>(method.Owner);
    assert(owner && "host methods belong to a composite type");
    TMethodSymbol* hidden = nullptr;
    // An override is matched by signature even when it isn't marked overloaded, so that it finds
    // the ancestor's method with the same parameters and not merely the same name.
    if (owner) hidden = checkExistingMember(method, *owner, overloaded, overloaded || attributes.Contains(A::maOverride));
    if (overloaded) method.SetOverloaded();
    if (hidden) method.MarkOverlap(*hidden);
    // Attributes come last because override reads ParentMethod, so the link to the hidden method
    // has to be made before this call.
    applyHostAttributes(method, attributes);
}

} // namespace cws

/*
 * Builds the symbol table that scripts see before they declare anything of their own: base types,
 * arrays over them, the variant constants, the root classes and the operators. The constructor
 * does all the work in one pass, and its order matters, since later symbols are built from type
 * pointers stored by earlier steps. Each base type pointer goes both into the table and into the
 * type record that the operators are registered from. Small helpers create a symbol, hand it to
 * its table or class and return a plain pointer for further setup.
 */
#include "script/lib/cwsSystemUnit.h"

#include "script/base/cwsErrors.h"
#include "script/lib/cwsFunctions.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsExceptionExprs.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsHostDeclarations.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsSymbolTable.h"

namespace cws {

namespace {

// Creates a symbol and gives it to the table. The local reference ends on return, so the plain
// pointer handed back relies on the table keeping the symbol alive.
template <class T, class... Args>
T* adopt(TSymbolTable& table, Args&&... args) {
    auto symbol = makeRef<T>(std::forward<Args>(args)...);
    table.Adopt(symbol.get());
    return symbol.get();
}

using MA = TMethodAttribute;

// Declares a public method from text. The params list alternates name and type, so {"Cls",
// "String", "Msg", "String"} means two parameters, and an empty result means there is none. The
// pointer returned lets the caller attach a native routine or another attribute after the class
// has taken the method.
TMethodSymbol* method(TSymbolTable& table, TClassSymbol& owner, TMethodKind kind, TMethodAttributes attributes,
                      const char16_t* name, std::initializer_list<const char16_t*> params, const char16_t* result) {
    Ref<TMethodSymbol> m = MethodFromDeclaration<TMethodSymbol>(table, kind, attributes, UnicodeString(name),
                                                                ParseParamStrings(params), result, &owner,
                                                                TcwsVisibility::cvPublic, false);
    owner.AdoptMethod(m);
    return m.get();
}

// Fields made here are protected; scripts reach them through a property or a method.
TFieldSymbol* field(TClassSymbol& owner, const char16_t* name, TTypeSymbol* type) {
    auto f = makeRef<TFieldSymbol>(name, type, TcwsVisibility::cvProtected);
    owner.AdoptField(f);
    return f.get();
}

// The property takes its type from the backing field and uses that field as both reader and
// writer, so no accessor method runs in either direction.
void property(TClassSymbol& owner, const char16_t* name, TFieldSymbol* backing) {
    auto p = makeRef<TPropertySymbol>(name, backing->TypeRef, TcwsVisibility::cvPublic);
    p->Reader = backing;
    p->Writer = backing;
    owner.AdoptProperty(p);
}

// The root classes: the hidden Object, TObject with its metaclass TClass, and the exception
// classes every try statement sees. Their run-time behaviour belongs to the script objects.
void declareRootClasses(TSystemSymbolTable& t) {
    // Both pointers are read from the table, so the constructor must have set them before this
    // function runs.
    TTypeSymbol* string = t.TypString;
    TTypeSymbol* integer = t.TypInteger;
    auto* object = adopt<TClassSymbol>(t, u"Object");
    auto* tobject = adopt<TClassSymbol>(t, u"TObject");
    tobject->SetParent(*object);
    // Create is marked as the default constructor. Destroy is virtual here and Exception overrides
    // it below.
    method(t, *tobject, TMethodKind::mkConstructor, {}, u"Create", {}, u"")->SetAttribute(MA::maDefault);
    method(t, *tobject, TMethodKind::mkDestructor, {MA::maVirtual}, u"Destroy", {}, u"");
    method(t, *tobject, TMethodKind::mkProcedure, {}, u"Free", {}, u"");
    method(t, *tobject, TMethodKind::mkClassFunction, {}, u"ClassName", {}, u"String");
    // TClass is declared between the methods of TObject because it needs the class it refers to,
    // while ClassType and ClassParent name it as their result type.
    adopt<TClassOfSymbol>(t, u"TClass", tobject);
    method(t, *tobject, TMethodKind::mkClassFunction, {}, u"ClassType", {}, u"TClass");
    method(t, *tobject, TMethodKind::mkClassFunction, {}, u"ClassParent", {}, u"TClass");

    auto* exception = adopt<TClassSymbol>(t, u"Exception");
    exception->SetParent(*tobject);
    TFieldSymbol* message = field(*exception, u"FMessage", string);
    property(*exception, u"Message", message);
    field(*exception, u"FDebuggerField", integer);
    // Exception's constructor and StackTrace are bound to native routines, as is the constructor
    // of ECorvid; the other methods declared here get no native routine in this function.
    method(t, *exception, TMethodKind::mkConstructor, {}, u"Create", {u"Msg", u"String"}, u"")->Native = &ExceptionCreateMethod;
    method(t, *exception, TMethodKind::mkDestructor, {MA::maVirtual, MA::maOverride}, u"Destroy", {}, u"");
    method(t, *exception, TMethodKind::mkFunction, {}, u"StackTrace", {}, u"String")->Native = &ExceptionStackTraceMethod;

    auto* assertion = adopt<TClassSymbol>(t, u"EAssertionFailed");
    assertion->SetParent(*exception);

    // Adds a class name to the inherited message, so its constructor takes two strings where that
    // of Exception takes one.
    auto* corvid = adopt<TClassSymbol>(t, u"ECorvid");
    corvid->SetParent(*exception);
    TFieldSymbol* exceptionClass = field(*corvid, u"FExceptionClass", string);
    property(*corvid, u"ExceptionClass", exceptionClass);
    method(t, *corvid, TMethodKind::mkConstructor, {}, u"Create", {u"Cls", u"String", u"Msg", u"String"}, u"")->Native =
        &CorvidCreateMethod;

    auto* attribute = adopt<TClassSymbol>(t, u"TCustomAttribute");
    attribute->SetParent(*tobject);
    // The flag marks the class itself as an attribute class, beyond its place in the hierarchy.
    attribute->SetClassFlag(csfAttribute);

    // Laid out now, so that their virtual slots are known to the classes that inherit them. The
    // root's methods have no script bodies: what is said about that is of no use here.
    TcwsCompileMessageList unused;
    // The list runs from parent to child, so each class finds its parent already laid out. A new
    // root class belongs after its parent here.
    for (TClassSymbol* cls : {object, tobject, exception, assertion, corvid, attribute}) cls->VerifyComplete(unused);
}

} // namespace

TSystemSymbols::TSystemSymbols() : table_(makeRef<TSystemSymbolTable>()) {
    // Each array type follows the type of its elements. Integer comes first among the types with
    // arrays because every array symbol below also takes it as its last argument.
    TSystemSymbolTable& t = *table_;
    types_.TypBoolean = t.TypBoolean = adopt<TBaseBooleanSymbol>(t);
    types_.TypInteger = t.TypInteger = adopt<TBaseIntegerSymbol>(t);
    adopt<TDynamicArraySymbol>(t, u"array of Integer", types_.TypInteger, types_.TypInteger);
    types_.TypFloat = t.TypFloat = adopt<TBaseFloatSymbol>(t);
    adopt<TDynamicArraySymbol>(t, u"array of Float", types_.TypFloat, types_.TypInteger);
    types_.TypString = t.TypString = adopt<TBaseStringSymbol>(t);
    adopt<TDynamicArraySymbol>(t, u"array of String", types_.TypString, types_.TypInteger);
    types_.TypVariant = t.TypVariant = adopt<TBaseVariantSymbol>(t);

    // Declares a constant of type Variant whose value lives in a data context of one cell, so
    // TypVariant must already be set when this is called.
    auto variantConstant = [&](const char16_t* name, const Variant& value) {
        Ref<TDataContext> cell = makeRef<TDataContext>(1);
        cell->WriteVariant(0, value);
        adopt<TConstSymbol>(t, name, types_.TypVariant, Ref<IDataContext>(cell.get()));
    };
    // Null and Unassigned are different values: the first holds the null kind, the second is an
    // empty variant.
    variantConstant(u"Null", Variant::Null());
    variantConstant(u"Unassigned", Variant());
    adopt<TOpenArraySymbol>(t, u"array of const", types_.TypVariant, types_.TypInteger);
    adopt<TDynamicArraySymbol>(t, u"array of Variant", types_.TypVariant, types_.TypInteger);

    // The nil type is referred to directly, never by name.
    auto nil = makeRef<TNilSymbol>();
    // The table gets only a plain pointer to this symbol, as it is not adopted. The member
    // nilType_ holds the reference that keeps it alive beyond the constructor.
    types_.TypNil = t.TypNil = nil.get();
    nilType_ = nil;
    types_.TypAnyType = t.TypAnyType = adopt<TAnyTypeSymbol>(t);

    adopt<TInterfaceSymbol>(t, u"IInterface");
    types_.TypAnyFunc = adopt<TAnyFuncSymbol>(t);
    // Runs after the base types are stored in the table, because the root classes take their
    // String and Integer field types from there.
    declareRootClasses(t);

    Ref<TDataContext> version = makeRef<TDataContext>(1);
    version->WriteFloat(0, 20231031.0);
    adopt<TConstSymbol>(t, u"CompilerVersion", types_.TypFloat, Ref<IDataContext>(version.get()));

    // Comes last, when the type record is filled in, because the operators are declared in terms
    // of these types.
    RegisterSystemOperators(operators_, types_);
}

// Defined here because the header only forward-declares the table class, and releasing the
// reference to it needs the full type.
TSystemSymbols::~TSystemSymbols() = default;

} // namespace cws

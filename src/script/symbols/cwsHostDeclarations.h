// Routines and methods that host units and the built-in libraries declare by name: parameter
// records turned into parameter symbols, type names resolved in the table being built. Problems
// raise exceptions; the half-built symbol goes with them and nothing is added anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "script/symbols/cwsMethodSymbols.h"

namespace cws {

struct TParamRec {
    UnicodeString DeclName;
    UnicodeString DeclType;
    bool DeclIsVar = false;
    bool DeclIsConst = false;
    bool DeclHasDefault = false;
    uint8_t DeclFlags = 0;
    Ref<IDataContext> DeclDefault;  // one cell
};
using TParamArray = std::vector<TParamRec>;

enum class TMethodKind : uint8_t {
    mkProcedure,
    mkFunction,
    mkConstructor,
    mkDestructor,
    mkMethod,
    mkClassProcedure,
    mkClassFunction,
    mkClassMethod,
};

// Each declaration in order becomes a parameter symbol handed to take.
void BuildParams(TSymbolTable& table, const TParamArray& declarations,
                 const std::function<void(Ref<TParamSymbol>)>& take);
void BuildParams(TFuncSymbol& routine, TSymbolTable& table, const TParamArray& declarations);

// The type a host routine returns.
TTypeSymbol* ResolveResultType(TSymbolTable& table, std::u16string_view typeName);

// The routine kind, class-method flag and result type of a host method.
struct THostMethodShape {
    TRoutineKind Kind;
    bool IsClassMethod;
    TTypeSymbol* Result;
};
THostMethodShape HostMethodShape(TSymbolTable& table, TMethodKind methodKind, std::u16string_view resultTypeName);

// Parameters, the check against members already declared, overloading and attributes.
void CompleteHostMethod(TMethodSymbol& method, TSymbolTable& table, const TParamArray& params,
                        TMethodAttributes attributes, bool overloaded);

// A function with a result type name, a procedure without; frame level 1.
template <class T = TFuncSymbol>
Ref<T> RoutineFromDeclaration(TSymbolTable& table, UnicodeString name, const TParamArray& params,
                              std::u16string_view resultTypeName) {
    TTypeSymbol* result = resultTypeName.empty() ? nullptr : ResolveResultType(table, resultTypeName);
    Ref<T> routine = makeRef<T>(std::move(name), result ? TRoutineKind::rkFunction : TRoutineKind::rkProcedure,
                                int16_t(1));
    routine->AssignResultType(result);
    BuildParams(*routine, table, params);
    return routine;
}

// The caller adds the method to its owner, which must be an IMethodOwner.
template <class T = TMethodSymbol>
Ref<T> MethodFromDeclaration(TSymbolTable& table, TMethodKind methodKind, TMethodAttributes attributes,
                             UnicodeString name, const TParamArray& params, std::u16string_view resultTypeName,
                             TTypeSymbol* owner, TcwsVisibility visibility, bool overloaded) {
    THostMethodShape shape = HostMethodShape(table, methodKind, resultTypeName);
    Ref<T> method = makeRef<T>(std::move(name), shape.Kind, owner, visibility, shape.IsClassMethod, int16_t(1));
    method->AssignResultType(shape.Result);
    CompleteHostMethod(*method, table, params, attributes, overloaded);
    return method;
}

} // namespace cws

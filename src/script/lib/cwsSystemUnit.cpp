#include "cwsSystemUnit.h"

#include "cwsBaseTypes.h"
#include "cwsDataContext.h"
#include "cwsSymbolTable.h"

namespace cws {

namespace {

template <class T, class... Args>
T* adopt(TSymbolTable& table, Args&&... args) {
    auto symbol = makeRef<T>(std::forward<Args>(args)...);
    table.Adopt(symbol.get());
    return symbol.get();
}

} // namespace

TSystemSymbols::TSystemSymbols() : table_(makeRef<TSystemSymbolTable>()) {
    TSystemSymbolTable& t = *table_;
    types_.TypBoolean = t.TypBoolean = adopt<TBaseBooleanSymbol>(t);
    types_.TypInteger = t.TypInteger = adopt<TBaseIntegerSymbol>(t);
    adopt<TDynamicArraySymbol>(t, u"array of Integer", types_.TypInteger, types_.TypInteger);
    types_.TypFloat = t.TypFloat = adopt<TBaseFloatSymbol>(t);
    adopt<TDynamicArraySymbol>(t, u"array of Float", types_.TypFloat, types_.TypInteger);
    types_.TypString = t.TypString = adopt<TBaseStringSymbol>(t);
    adopt<TDynamicArraySymbol>(t, u"array of String", types_.TypString, types_.TypInteger);
    types_.TypVariant = t.TypVariant = adopt<TBaseVariantSymbol>(t);

    auto variantConstant = [&](const char16_t* name, const Variant& value) {
        Ref<TDataContext> cell = makeRef<TDataContext>(1);
        cell->WriteVariant(0, value);
        adopt<TConstSymbol>(t, name, types_.TypVariant, Ref<IDataContext>(cell.get()));
    };
    variantConstant(u"Null", Variant::Null());
    variantConstant(u"Unassigned", Variant());
    adopt<TOpenArraySymbol>(t, u"array of const", types_.TypVariant, types_.TypInteger);
    adopt<TDynamicArraySymbol>(t, u"array of Variant", types_.TypVariant, types_.TypInteger);

    // The nil type is referred to directly, never by name.
    auto nil = makeRef<TNilSymbol>();
    types_.TypNil = t.TypNil = nil.get();
    nilType_ = nil;
    types_.TypAnyType = t.TypAnyType = adopt<TAnyTypeSymbol>(t);

    Ref<TDataContext> version = makeRef<TDataContext>(1);
    version->WriteFloat(0, 20231031.0);
    adopt<TConstSymbol>(t, u"CompilerVersion", types_.TypFloat, Ref<IDataContext>(version.get()));

    RegisterSystemOperators(operators_, types_);
}

TSystemSymbols::~TSystemSymbols() = default;

} // namespace cws

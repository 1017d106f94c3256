// Members of records, classes, interfaces and helpers: fields, properties, class constants and
// class variables. Each knows the type that declares it and the visibility it was declared with.
#pragma once

#include <cstdint>

#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsSymbolDictionary.h"
#include "script/symbols/cwsSymbolTable.h"

namespace cws {

class TCompositeTypeSymbol;
class TExprBase;

class TFieldSymbol final : public TValueSymbol {
public:
    TFieldSymbol(UnicodeString name, TTypeSymbol* type, TcwsVisibility visibility = TcwsVisibility::cvPublic);
    ~TFieldSymbol() override;

    UnicodeString FullName() const override;
    bool VisibleAt(TcwsVisibility visibility) const override { return Visibility >= visibility; }
    std::u16string_view ClassName() const noexcept override { return u"TFieldSymbol"; }

    TCompositeTypeSymbol* Owner = nullptr;  // not owned
    int32_t CellOffset = 0;
    TcwsVisibility Visibility;
    // The constant default, when one was declared: as many cells as the field's type.
    Ref<IDataContext> InitialValue;
    // A non-constant initializer (anonymous records only); a node of the program's arena.
    TExprBase* InitialExpr = nullptr;
    TFieldSymbol* ChainNext = nullptr;  // the owner's field chain
    bool ReadOnly = false;              // declared readonly: only the declaring type writes it
};

class TPropertySymbol : public TValueSymbol, public INestedSymbols {
public:
    TPropertySymbol(UnicodeString name, TTypeSymbol* type, TcwsVisibility visibility = TcwsVisibility::cvPublic);
    ~TPropertySymbol() override;

    // "property Items[i: Integer]: String read GetItem write SetItem; default;"
    UnicodeString ShortText() const override { return LongText(); }
    UnicodeString LongText() const override;
    UnicodeString FullName() const override;
    bool VisibleAt(TcwsVisibility visibility) const override { return Visibility >= visibility; }
    std::u16string_view ClassName() const noexcept override { return u"TPropertySymbol"; }
    void EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const override;

    // Made on first use.
    TParamsSymbolTable& IndexParams();
    bool HasIndexParams() const noexcept { return IndexParameters && IndexParameters->Count() > 0; }
    void AppendIndexParam(Ref<TParamSymbol> param);

    // An index property passes a copy of this value to its accessors ahead of the other arguments.
    void SetIndexConstant(const IDataContext& value, TTypeSymbol* type);
    bool HasIndex() const noexcept { return IndexConstType != nullptr; }
    bool IsDefaultProperty() const;
    bool IsDeprecated() const noexcept { return !DeprecationNote.isEmpty(); }

    TCompositeTypeSymbol* Owner = nullptr;  // not owned
    TSymbol* Reader = nullptr;              // a field or method of the owner; not owned
    TSymbol* Writer = nullptr;
    Ref<TParamsSymbolTable> IndexParameters;
    TTypeSymbol* IndexConstType = nullptr;  // not owned
    Ref<IDataContext> IndexConstValue;
    TcwsVisibility Visibility;
    // Empty: not deprecated; "!" when deprecated without a message.
    UnicodeString DeprecationNote;
};

class TClassConstSymbol : public TConstSymbol {
public:
    TClassConstSymbol(UnicodeString name, TTypeSymbol* type, TcwsVisibility visibility = TcwsVisibility::cvPublic);
    TClassConstSymbol(UnicodeString name, TTypeSymbol* type, Ref<IDataContext> value,
                      TcwsVisibility visibility = TcwsVisibility::cvPublic);
    ~TClassConstSymbol() override;

    UnicodeString FullName() const override;
    bool VisibleAt(TcwsVisibility visibility) const override { return Visibility >= visibility; }
    std::u16string_view ClassName() const noexcept override { return u"TClassConstSymbol"; }

    TCompositeTypeSymbol* Owner = nullptr;  // not owned
    TcwsVisibility Visibility;
};

class TClassVarSymbol : public TDataSymbol {
public:
    TClassVarSymbol(UnicodeString name, TTypeSymbol* type, TcwsVisibility visibility = TcwsVisibility::cvPublic)
        : TDataSymbol(std::move(name), type), Visibility(visibility) {}

    UnicodeString FullName() const override;
    bool VisibleAt(TcwsVisibility visibility) const override { return Visibility >= visibility; }
    std::u16string_view ClassName() const noexcept override { return u"TClassVarSymbol"; }

    TCompositeTypeSymbol* Owner = nullptr;  // not owned
    TcwsVisibility Visibility;
};

} // namespace cws

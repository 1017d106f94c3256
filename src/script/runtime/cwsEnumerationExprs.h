// The names of enumeration elements at run time: an element's name for a value, and the value
// for a name.
#pragma once

#include "script/runtime/cwsOperatorExprs.h"

namespace cws {

class TEnumerationSymbol;

// "?" (or "TEnum.?" when qualified) for a value no element has.
class TEnumerationElementNameExpr final : public TUnaryOpExpr {
public:
    TEnumerationElementNameExpr(const TScriptPos& pos, TTypeSymbol* stringType, TTypedExpr* value,
                                TEnumerationSymbol* enumeration, bool qualified)
        : TUnaryOpExpr(pos, stringType, value), Enumeration(enumeration), Qualified(qualified) {}
    UnicodeString ComputeText(TcwsExecution& exec) override;
    Variant ComputeVariant(TcwsExecution& exec) override { return Variant(ComputeText(exec)); }
    std::u16string_view ClassName() const noexcept override {
        return Qualified ? u"TEnumerationElementQualifiedNameExpr" : u"TEnumerationElementNameExpr";
    }
    TEnumerationSymbol* Enumeration;
    bool Qualified;
};

// TEnum.ByName(text): the element's value, 0 when no element has that name; the name may be
// written with the enumeration's name and a dot.
class TEnumerationElementByNameExpr final : public TUnaryOpIntExpr {
public:
    TEnumerationElementByNameExpr(const TScriptPos& pos, TTypeSymbol* enumeration, TTypedExpr* name)
        : TUnaryOpIntExpr(pos, enumeration, name) {}
    int64_t ComputeInt(TcwsExecution& exec) override;
    std::u16string_view ClassName() const noexcept override { return u"TEnumerationElementByNameExpr"; }
};

} // namespace cws

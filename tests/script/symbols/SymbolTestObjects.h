// Synthetic symbols for the table tests: members with a visibility, types and aliases, operators,
// helpers and classes, standing in for the symbol kinds built elsewhere.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsUnicodeString.h"

namespace cws::testing {

// Gives tests symbols whose virtual answers come straight from public fields, so a case is set up
// by constructor arguments and can be changed afterwards. Each symbol class overrides the queries
// that matter to its kind, and its AdoptFlags, where overridden, is a constant that ignores the
// symbol's contents. The free functions turn names, labels and null results into plain UTF-8
// strings that a test can compare directly. Classes link to their ancestors twice, through a
// pointer and through the parent of their member table.
inline std::string u8(const UnicodeString& text) { return text.toUtf8(); }
inline std::string u8(std::u16string_view text) { return UnicodeString(text).toUtf8(); }

// Names in storage order.
inline std::vector<std::string> namesOf(const TSymbolTable& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.Count(); ++i) names.push_back(u8(table.Entry(i)->Name));
    return names;
}

// Null becomes "(none)", so a failed lookup can be compared like any other result.
inline std::string nameOf(const TSymbol* symbol) { return symbol ? u8(symbol->Name) : std::string("(none)"); }

// A member-like symbol; its label tells apart symbols of equal names.
class TTestSymbol : public TSymbol {
public:
    explicit TTestSymbol(std::u16string_view name, TcwsVisibility visibility = TcwsVisibility::cvPublic,
                         std::string label = {})
        : TSymbol(UnicodeString(name), nullptr), Visibility(visibility), Label(std::move(label)) {}

    // Compares enumerator values, so the result depends on their declared order; a level equal to
    // the symbol's own passes.
    bool VisibleAt(TcwsVisibility visibility) const override { return Visibility >= visibility; }
    std::u16string_view ClassName() const noexcept override { return u"TTestSymbol"; }

    TcwsVisibility Visibility;
    std::string Label;
};

inline std::string labelOf(const TSymbol* symbol) {
    // The cast yields null both for a null symbol and for another symbol class; nameOf then
    // separates the two.
    if (const auto* test = dynamic_cast<const TTestSymbol*>(symbol)) return test->Label;
    return nameOf(symbol);
}

class TTestType : public TTypeSymbol {
public:
    explicit TTestType(std::u16string_view name, int32_t cells = 1) : TTypeSymbol(UnicodeString(name), nullptr) {
        // Assigned in the body because an inherited field cannot appear in the initializer list.
        CellCount = cells;
    }
    std::u16string_view ClassName() const noexcept override { return u"TTestType"; }
};

class TTestAlias : public TTypeSymbol {
public:
    TTestAlias(std::u16string_view name, TTypeSymbol* target) : TTypeSymbol(UnicodeString(name), target) {}
    // Forwards to the target, so an alias of an alias is followed link by link. The target must
    // not be null.
    TTypeSymbol* ResolvedType() const override { return TypeRef->ResolvedType(); }
    uint8_t AdoptFlags() const override { return tfHasStructured; }
    std::u16string_view ClassName() const noexcept override { return u"TTestAlias"; }
};

class TTestOperator : public TSymbol, public IOperatorInfo {
public:
    // The symbol's name is empty, so token and operands tell operators apart. The operand pointers
    // are copied into a vector, since the initializer list's array may not outlive the call.
    TTestOperator(TTokenType token, std::initializer_list<TTypeSymbol*> operands, TTypeSymbol* result,
                  std::string label = {}, bool namesRoutine = true)
        : TSymbol(UnicodeString(), nullptr), Token(token), Operands(operands), Result(result),
          HasRoutine(namesRoutine), Label(std::move(label)) {}

    TTokenType OperatorToken() const override { return Token; }
    // The span views Operands directly and is invalidated if that vector reallocates or the symbol
    // is destroyed.
    std::span<TTypeSymbol* const> OperandTypes() const override { return Operands; }
    TTypeSymbol* ResultType() const override { return Result; }
    bool NamesRoutine() const override { return HasRoutine; }
    uint8_t AdoptFlags() const override { return tfHasOwnOperators | tfHasOperators; }
    std::u16string_view ClassName() const noexcept override { return u"TTestOperator"; }

    TTokenType Token;
    std::vector<TTypeSymbol*> Operands;
    TTypeSymbol* Result;
    bool HasRoutine;
    std::string Label;
};

inline std::string operatorLabel(const TSymbol* symbol) {
    // No fallback to the name here, unlike labelOf, because operator names are empty.
    if (const auto* op = dynamic_cast<const TTestOperator*>(symbol)) return op->Label;
    return "(none)";
}

class TTestHelper : public TSymbol {
public:
    TTestHelper(std::u16string_view name, const TTypeSymbol* helped) : TSymbol(UnicodeString(name), nullptr), Helped(helped) {}
    // Matches by address alone: an alias of the helped type, or a class descending from it, does
    // not match.
    bool HelperAppliesTo(const TTypeSymbol* type) const override { return type == Helped; }
    uint8_t AdoptFlags() const override { return tfHasHelpers | tfHasStructured; }
    std::u16string_view ClassName() const noexcept override { return u"TTestHelper"; }

    const TTypeSymbol* Helped;
};

// A class: members table chained to the ancestor's, a declaring unit, published members.
class TTestClass : public TTypeSymbol, public ICompositeTypeInfo, public IPublishedMembersSource {
public:
    // The ancestor must already be constructed, as its Members table is read here to become the
    // parent; a root class passes null.
    TTestClass(std::u16string_view name, const TUnitMainSymbol* unit, TTestClass* ancestor = nullptr)
        : TTypeSymbol(UnicodeString(name), nullptr), Unit(unit), Ancestor(ancestor),
          Members(makeRef<TMembersSymbolTable>(this, ancestor ? ancestor->Members.get() : nullptr)) {}

    const TUnitMainSymbol* DeclaringUnit() const override { return Unit; }
    // Starts at the ancestor, so a class does not descend from itself. With C from B from A, C
    // asked about A tests B, then A, and returns true; asked about C or null it runs off the chain
    // and returns false.
    bool DescendsFrom(const TTypeSymbol* ancestor) const override {
        for (const TTestClass* c = Ancestor; c; c = c->Ancestor)
            if (c == ancestor) return true;
        return false;
    }
    // Appends in table index order and keeps whatever the list already holds.
    void AppendPublishedMembers(std::vector<TSymbol*>& list) const override {
        for (int i = 0; i < Members->Count(); ++i)
            if (Members->Entry(i)->VisibleAt(TcwsVisibility::cvPublished)) list.push_back(Members->Entry(i));
    }
    bool DenotesClass() const override { return true; }
    uint8_t AdoptFlags() const override { return tfHasClasses | tfHasStructured; }
    std::u16string_view ClassName() const noexcept override { return u"TTestClass"; }

    // Returns the same pointer the table was given, so a test can compare lookup results by
    // address.
    TTestSymbol* AddMember(std::u16string_view name, TcwsVisibility visibility, std::string label) {
        auto* member = new TTestSymbol(name, visibility, std::move(label));
        Members->Adopt(member);
        return member;
    }

    const TUnitMainSymbol* Unit;
    TTestClass* Ancestor;
    Ref<TMembersSymbolTable> Members;
};

// Writes its name to a log when checked for completeness and when destroyed.
class TTracedSymbol : public TSymbol {
public:
    // The log is held by reference and must outlive the symbol, because the destructor still
    // writes to it. A symbol "A" that is verified and then destroyed leaves "verified A", "freed
    // A"; sharing one log among symbols records their relative order.
    TTracedSymbol(std::u16string_view name, std::vector<std::string>& log) : TSymbol(UnicodeString(name), nullptr), Log(log) {}
    ~TTracedSymbol() override { Log.push_back("freed " + u8(Name)); }
    void VerifyComplete(TcwsCompileMessageList&) override { Log.push_back("verified " + u8(Name)); }
    std::u16string_view ClassName() const noexcept override { return u"TTracedSymbol"; }

    std::vector<std::string>& Log;
};

} // namespace cws::testing

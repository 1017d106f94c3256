// Stand-ins for the routine tests: base types, a composite owner of methods with a class-like
// ancestry, members it can hold, and a body that records its preparation.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "script/runtime/cwsDataContext.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"

namespace cws::testing {

inline std::string text(const UnicodeString& s) { return s.toUtf8(); }

// Makes a separate set of symbols for each instance. Locals are destroyed in reverse order, so a
// set declared first in a test outlives the symbols that were given its raw pointers.
struct BaseTypes {
    Ref<TBaseIntegerSymbol> integer = makeRef<TBaseIntegerSymbol>();
    Ref<TBaseFloatSymbol> floating = makeRef<TBaseFloatSymbol>();
    Ref<TBaseStringSymbol> string = makeRef<TBaseStringSymbol>();
    Ref<TBaseBooleanSymbol> boolean = makeRef<TBaseBooleanSymbol>();
    Ref<TBaseVariantSymbol> variant = makeRef<TBaseVariantSymbol>();
    Ref<TNilSymbol> nil = makeRef<TNilSymbol>();
    Ref<TAnyTypeSymbol> any = makeRef<TAnyTypeSymbol>();
    Ref<TAnyFuncSymbol> anyRoutine = makeRef<TAnyFuncSymbol>();
};

// How the owner gives its methods a Self: a class, a record or a helper.
enum class SelfStyle { ClassSelf, RecordSelf, HelperSelf };

// Adds no behaviour: its class is what lets MemberClassOf tell a field from other value symbols.
class TTestField : public TValueSymbol {
public:
    TTestField(std::u16string_view name, TTypeSymbol* type) : TValueSymbol(UnicodeString(name), type) {}
};

class TTestProperty : public TValueSymbol {
public:
    TTestProperty(std::u16string_view name, TTypeSymbol* type) : TValueSymbol(UnicodeString(name), type) {}
};

// A class-like composite: an ancestor accepts values of its descendants, a descendant matches
// its ancestors.
class TTestStruct : public TTypeSymbol, public IMethodOwner {
public:
    // Chains the member table to the ancestor's, so a lookup that finds nothing here can go on
    // there. The ancestor is kept as a plain pointer and must outlive this object.
    explicit TTestStruct(std::u16string_view name, TTestStruct* ancestor = nullptr,
                         SelfStyle style = SelfStyle::ClassSelf)
        : TTypeSymbol(UnicodeString(name), nullptr), Ancestor(ancestor), Style(style),
          MemberTable(makeRef<TMembersSymbolTable>(this, ancestor ? ancestor->MemberTable.get() : nullptr)) {
        CellCount = 1;
    }

    TMembersSymbolTable* Members() const override { return MemberTable.get(); }
    bool DescribesHostType() const override { return External; }
    // Gives the method the Self that suits the style: a self symbol for a class, a var parameter
    // for a record, a const parameter of the helped type for a helper.
    void MakeSelf(TMethodSymbol& method) override {
        switch (Style) {
        case SelfStyle::ClassSelf: method.InstallSelf(makeRef<TSelfSymbol>(u"Self", this)); break;
        case SelfStyle::RecordSelf:
            // A class method of a record has no instance to refer to, so it gets no Self. In the
            // other two styles a class method is treated like the rest.
            if (!method.IsClassMethod())
                method.InstallSelf(makeRef<TVarParamSymbol>(u"Self", this, kParamFlagImplicitSelf));
            break;
        case SelfStyle::HelperSelf: method.InstallSelf(MakeConstParam(u"Self", HelpedType)); break;
        }
    }
    // Goes by the dynamic class of the member. Whatever is neither a test field nor a test
    // property, a method for instance, counts as other.
    TMemberClass MemberClassOf(const TSymbol& member) const override {
        if (dynamic_cast<const TTestField*>(&member)) return TMemberClass::mcField;
        if (dynamic_cast<const TTestProperty*>(&member)) return TMemberClass::mcProperty;
        return TMemberClass::mcOther;
    }

    bool DenotesClass() const override { return Style == SelfStyle::ClassSelf; }
    bool IsMultiCell() const override { return Style == SelfStyle::RecordSelf; }
    // Walks up from the value's type: with B derived from A, A accepts B because B's chain reaches
    // A, while B rejects A. Aliases are resolved first, and null or a foreign type gives false.
    bool AcceptsValueOf(const TTypeSymbol* other) const override {
        const auto* value = other ? dynamic_cast<const TTestStruct*>(other->ResolvedType()) : nullptr;
        return value && value->DescendsFromOrIs(this);
    }
    // The same walk with the roles exchanged, starting from this type, so a descendant matches its
    // ancestor and not the reverse.
    bool MatchesType(const TTypeSymbol* other) const override {
        const auto* target = other ? dynamic_cast<const TTestStruct*>(other->ResolvedType()) : nullptr;
        return target && DescendsFromOrIs(target);
    }

    // Counts the type itself as its own descendant. A null argument gives false, because the loop
    // ends before it could compare equal.
    bool DescendsFromOrIs(const TTestStruct* type) const {
        for (const TTestStruct* t = this; t; t = t->Ancestor)
            if (t == type) return true;
        return false;
    }

    // The table keeps the member alive after the passed reference is gone, so the returned pointer
    // is good for as long as the member stays in the table.
    template <class T>
    T* Add(Ref<T> member) {
        MemberTable->Adopt(member.get());
        return member.get();
    }

    TTestStruct* Ancestor;
    SelfStyle Style;
    // Used by the helper style alone and null at first, so it has to be set before MakeSelf runs
    // in that style.
    TTypeSymbol* HelpedType = nullptr;
    bool External = false;
    Ref<TMembersSymbolTable> MemberTable;
};

// Counts the preparations asked of it.
class TTestBody : public RefCounted, public IExecutable {
public:
    // Keeps the routines in call order and does not filter repeats, so a routine prepared twice
    // shows up twice. No message is ever added.
    void PrepareSymbol(TFuncSymbol& routine, TcwsCompileMessageList&) override { Prepared.push_back(&routine); }

    std::vector<TFuncSymbol*> Prepared;
};

// A routine with by-value parameters of the given names and types.
template <class T = TFuncSymbol>
Ref<T> routine(std::u16string_view name, TRoutineKind kind, TTypeSymbol* result,
               std::initializer_list<std::pair<const char16_t*, TTypeSymbol*>> params, int16_t level = 1) {
    auto r = makeRef<T>(UnicodeString(name), kind, level);
    // The result type is passed on as given, null included, and is set before the parameters are
    // appended in list order.
    r->AssignResultType(result);
    for (auto [paramName, type] : params) r->AppendParam(makeRef<TParamSymbol>(paramName, type));
    return r;
}

// Suits places that want a data context for a single value, such as the InitialValue of a one-cell
// field.
inline Ref<IDataContext> oneCell(const Variant& value) {
    auto cell = makeRef<TDataContext>(1);
    cell->WriteVariant(0, value);
    return cell;
}

} // namespace cws::testing

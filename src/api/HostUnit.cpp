/*
 * Builds the symbol table of one host unit from the item lists the host filled in. BuildUnitTable
 * takes the unit's lock, lets a fresh TBuilder turn the items into symbols, then runs the
 * after-init event, during which RegisterInstance may add variables to the same table. Such a
 * variable has a TInstance as its handler, which creates the wrapping script object when a run
 * first reads it. Failures travel as exceptions whose message gains the item's class and name,
 * then the unit's name. With StaticSymbols the finished table is kept and returned again for the
 * same system symbols.
 */
#include "api/HostUnit.h"

#include "script/lib/cwsSystemUnit.h"
#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsUnicode.h"

namespace plumet {

using cws::UnicodeString;
using cws::Variant;

namespace {

[[noreturn]] void fail(std::u16string_view format, std::initializer_list<Variant> args) {
    throw cws::Exception(cws::Format(format, std::span<const Variant>(args.begin(), args.size())));
}

// The failure of an item, already worded with the item: items that built it on demand pass it on.
class EItemFailure : public cws::Exception {
public:
    using cws::Exception::Exception;
};

} // namespace

// One instance: the run's script object around the one host object.
class THostUnit::TInstance final : public cws::IExternalVariableHandler {
public:
    explicit TInstance(cws::THostObject& host) : Host(host) {}
    bool Read(cws::TcwsExecution& exec, const cws::TExternalClassVarSymbol& variable, Variant& value) override {
        // exec holds the slot, found by the host object's address: an empty one is filled here,
        // and later reads in that run get the same script object.
        cws::Ref<cws::IInterface>& instance = exec.HostInstance(&Host);
        if (!instance) {
            // The unchecked cast relies on RegisterInstance, which gives its variables a
            // TClassSymbol as their type.
            auto* object = new cws::TScriptObjInstance(static_cast<cws::TClassSymbol*>(variable.TypeRef), &exec);
            object->SetExternalObject(&Host);
            instance = cws::Ref<cws::IInterface>(static_cast<cws::IScriptObj*>(object));
        }
        value = Variant(instance.get());
        return true;
    }
    bool Write(cws::TcwsExecution&, const cws::TExternalClassVarSymbol&, const Variant&) override { return false; }

    cws::THostObject& Host;
};

// Turns the items into symbols of one table: records, classes, functions, constants. An item
// another needs is built on demand (a record used by an earlier record, an ancestor declared after
// its class); every class is known by name before any item is built, so classes may name each
// other in any order.
class THostUnit::TBuilder {
public:
    // Both vectors get their full size here and must not be resized later: buildRecord and
    // buildClass hold references into them while they recurse into other items.
    TBuilder(THostUnit& unit, cws::TStaticSymbolTable& table)
        : unit_(unit), table_(table), records_(unit.Records.size(), TMark::mNone), classes_(unit.Classes.size()) {}

    // Class names come first so that records can mention classes; functions and constants follow
    // the types they name. The first failing item throws out of here and ends the build.
    void BuildAll() {
        declareForwards();
        for (size_t i = 0; i < unit_.Records.size(); ++i) buildRecord(i);
        for (size_t i = 0; i < unit_.Classes.size(); ++i) buildClass(i);
        for (const THostFunction& function : unit_.Functions)
            item(u"TcwsFunction", function.Name, [&] { buildFunction(function); });
        for (const THostConstant& constant : unit_.Constants)
            item(u"TcwsConstant", constant.Name, [&] { buildConstant(constant); });
        cws::TcwsCompileMessageList unused;
        for (const TState& state : classes_)
            if (state.Symbol) state.Symbol->VerifyComplete(unused);
    }

private:
    // mBuilding marks an item whose build is still on the call stack; meeting it again means that
    // items depend on each other in a circle.
    enum class TMark : uint8_t { mNone, mBuilding, mBuilt };
    struct TState {
        TMark Mark = TMark::mNone;
        cws::TClassSymbol* Symbol = nullptr;
    };

    void declareForwards() {
        for (size_t i = 0; i < unit_.Classes.size(); ++i) {
            const UnicodeString& name = unit_.Classes[i].Name;
            // No error is raised here: Symbol stays null, and buildClass reports it worded with
            // the item. Of two classes with one name, the first gets the symbol and the second
            // fails.
            if (name.isEmpty() || table_.LookupOwn(name.view())) continue;
            auto cls = cws::makeRef<cws::TClassSymbol>(name);
            table_.Adopt(cls.get());
            classes_[i].Symbol = cls.get();
        }
    }

    // Runs build; a failure is worded with the item, once.
    template <class Build>
    void item(const char16_t* itemClass, const UnicodeString& name, Build build) {
        // EItemFailure derives from cws::Exception, so its handler has to come first. If record A
        // has a field of record B, and B one of an unknown type X, B's call words it as
        // TcwsRecord: "B" -- DataType "X" not found, and A's call passes that on unchanged.
        try {
            build();
        } catch (const EItemFailure&) {
            throw;
        } catch (const cws::Exception& e) {
            const Variant args[] = {Variant(UnicodeString(itemClass)), Variant(name), Variant(e.Message())};
            throw EItemFailure(cws::Format(u"%s: \"%s\" -- %s", args));
        }
    }

    // A name may repeat when the new item and the existing routine are both marked overloaded. The
    // message otherwise depends on the new item: an overloaded one blames the previous symbol,
    // even if that is a record, and a plain one reports a duplicate.
    void validateName(const UnicodeString& name, bool overloaded) {
        if (name.isEmpty()) fail(u"Name property must not be empty", {});
        cws::TSymbol* existing = table_.LookupOwn(name.view());
        if (!existing) return;
        auto* routine = dynamic_cast<cws::TFuncSymbol*>(existing);
        if (overloaded && routine && routine->IsOverloaded()) return;
        if (overloaded) fail(u"Previous symbol \"%s\" not marked as overloaded", {Variant(name)});
        fail(u"Name \"%s\" already exists", {Variant(name)});
    }

    // Builds the unit's item of that name first when it has not been built.
    void ensureBuilt(const UnicodeString& name) {
        // A class item is in the table from declareForwards on, so finding its name does not show
        // that it is built. Records are adopted when complete, so for them presence is enough.
        if (table_.LookupOwn(name.view()) && !isClassItem(name)) return;
        // A name in neither list falls through without an error, since the parent table may know
        // it, as with TObject. The caller does that lookup and raises if it fails.
        for (size_t i = 0; i < unit_.Records.size(); ++i)
            if (cws::sameNames(unit_.Records[i].Name.view(), name.view())) return buildRecord(i);
        for (size_t i = 0; i < unit_.Classes.size(); ++i)
            if (cws::sameNames(unit_.Classes[i].Name.view(), name.view())) return buildClass(i);
    }

    bool isClassItem(const UnicodeString& name) const {
        for (const THostClass& cls : unit_.Classes)
            if (cws::sameNames(cls.Name.view(), name.view())) return true;
        return false;
    }

    cws::TTypeSymbol* resolveType(const UnicodeString& name) {
        ensureBuilt(name);
        cws::TSymbol* symbol = table_.LookupScoped(name.view(), cws::TcwsVisibility::cvMagic);
        auto* type = symbol && symbol->DenotesType() ? dynamic_cast<cws::TTypeSymbol*>(symbol) : nullptr;
        if (!type) fail(u"DataType \"%s\" not found", {Variant(name)});
        return type;
    }

    // Names the item met twice, while the enclosing item call adds the one that led back to it.
    // Records A and B holding each other, A built first, give TcwsRecord: "B" -- Circular
    // reference to symbol "TcwsRecord:A".
    static void circular(const char16_t* itemClass, const UnicodeString& name) {
        fail(u"Circular reference to symbol \"%s\"", {Variant(UnicodeString(itemClass) + u":" + name)});
    }

    // The record enters the table once complete: a member of its own type is circular.
    void buildRecord(size_t i) {
        TMark& mark = records_[i];
        const THostRecord& host = unit_.Records[i];
        if (mark == TMark::mBuilt) return;
        if (mark == TMark::mBuilding) circular(u"TcwsRecord", host.Name);
        mark = TMark::mBuilding;
        item(u"TcwsRecord", host.Name, [&] {
            validateName(host.Name, false);
            auto record = cws::makeRef<cws::TRecordSymbol>(host.Name);
            for (const auto& [name, type] : host.Members)
                record->AdoptField(cws::makeRef<cws::TFieldSymbol>(name, resolveType(type), cws::TcwsVisibility::cvPublic));
            cws::TcwsCompileMessageList unused;
            record->VerifyComplete(unused);
            table_.Adopt(record.get());
        });
        mark = TMark::mBuilt;
    }

    void buildClass(size_t i) {
        TState& state = classes_[i];
        const THostClass& host = unit_.Classes[i];
        if (state.Mark == TMark::mBuilt) return;
        if (state.Mark == TMark::mBuilding) circular(u"TcwsClass", host.Name);
        state.Mark = TMark::mBuilding;
        item(u"TcwsClass", host.Name, [&] {
            if (!state.Symbol) {
                if (host.Name.isEmpty()) fail(u"Name property must not be empty", {});
                // With a name present, a null Symbol means declareForwards found that name taken,
                // so existing is not null when ShortText is called on it.
                cws::TSymbol* existing = table_.LookupOwn(host.Name.view());
                if (!dynamic_cast<cws::TClassSymbol*>(existing))
                    fail(u"The class \"%s\" is already used for another symbol %s", {Variant(host.Name), Variant(existing->ShortText())});
                fail(u"Class already defined", {});
            }
            const UnicodeString ancestorName = host.Ancestor.isEmpty() ? UnicodeString(u"TObject") : host.Ancestor;
            // The ancestor is built in full before SetParent, so the class gets a parent that
            // already has its own parent and members. Classes descending from each other end in
            // circular on the second visit.
            ensureBuilt(ancestorName);
            auto* ancestor = dynamic_cast<cws::TClassSymbol*>(table_.LookupScoped(ancestorName.view(), cws::TcwsVisibility::cvMagic));
            if (!ancestor || ancestor == state.Symbol) fail(u"Superclass \"%s\" not found", {Variant(ancestorName)});
            if (ancestor->IsSealed()) fail(u"Class \"%s\" is sealed, inheriting is not allowed", {Variant(ancestor->Name)});
            state.Symbol->SetParent(*ancestor);
            DeclareHostClassMembers(table_, *state.Symbol, host);
        });
        state.Mark = TMark::mBuilt;
    }

    void buildFunction(const THostFunction& function) {
        validateName(function.Name, function.Overloaded);
        // The resolved types are discarded: the loop is there to raise an unknown type name before
        // MakeHostFunction receives it.
        for (const cws::TParamRec& param : function.Params) resolveType(param.DeclType);
        if (!function.ResultType.isEmpty()) resolveType(function.ResultType);
        cws::Ref<cws::TMagicFuncSymbol> routine =
            cws::MakeHostFunction(table_, function.Name, function.Params, function.ResultType.view(), function.OnEval);
        routine->SetRoutineFlag(cws::TRoutineFlag::rfOverloaded, function.Overloaded);
        table_.Adopt(routine.get());
    }

    void buildConstant(const THostConstant& constant) {
        validateName(constant.Name, false);
        cws::TTypeSymbol* type = resolveType(constant.DataType);
        auto cells = cws::makeRef<cws::TDataContext>(type->CellCount);
        // The cells start with the type's defaults. Value replaces them for a type of one cell; a
        // wider type keeps the defaults.
        type->WriteDefaults(*cells, 0);
        if (type->CellCount == 1) cells->WriteVariant(0, constant.Value);
        table_.Adopt(cws::makeRef<cws::TConstSymbol>(constant.Name, type, cws::Ref<cws::IDataContext>(cells.get())).get());
    }

    THostUnit& unit_;
    cws::TStaticSymbolTable& table_;
    std::vector<TMark> records_;
    std::vector<TState> classes_;
};

THostUnit::THostUnit(UnicodeString unitName) : UnitName(std::move(unitName)) {}

THostUnit::~THostUnit() = default;

cws::Ref<cws::TStaticSymbolTable> THostUnit::BuildUnitTable(cws::TSystemSymbols& system) {
    // Held for the whole build, event included, because current_, instances_ and the cache are
    // shared by compilations running at once. The mutex is not recursive, so the event must not
    // call BuildUnitTable on this unit.
    std::lock_guard<std::mutex> lock(lock_);
    if (StaticSymbols && cached_ && cachedFor_.get() == &system) return cached_;
    if (UnitName.isEmpty()) fail(u"Property %s.UnitName is undefined", {Variant(UnicodeString(u"THostUnit"))});
    auto table = cws::makeRef<cws::TStaticSymbolTable>(&system.Table());
    try {
        TBuilder(*this, *table).BuildAll();
        current_ = table.get();
        // Clears current_ on a normal exit and on an exception from the event alike, so a later
        // RegisterInstance gets its error message instead of a stale table pointer.
        struct TCurrentReset {
            cws::TStaticSymbolTable*& Current;
            ~TCurrentReset() { Current = nullptr; }
        } reset{current_};
        if (OnAfterInitUnitTable) OnAfterInitUnitTable(*this);
    } catch (const cws::Exception& e) {
        // A failed item and a failed event both end here, before the cache is touched, so a table
        // cached earlier stays. A full message reads TcwsUnit: "U" -- TcwsConstant: "C" --
        // DataType "X" not found.
        fail(u"TcwsUnit: \"%s\" -- %s", {Variant(UnitName), Variant(e.Message())});
    }
    if (StaticSymbols) {
        cached_ = table;
        // Kept with the table, whose parent it is, so its address cannot come back as another one.
        cachedFor_ = cws::Ref<cws::TSystemSymbols>(&system);
    }
    return table;
}

void THostUnit::RegisterInstance(const UnicodeString& name, const UnicodeString& className, cws::THostObject& host) {
    if (!current_) fail(u"RegisterInstance needs the unit's table: call it from OnAfterInitUnitTable", {});
    if (name.isEmpty()) fail(u"Name property must not be empty", {});
    if (current_->LookupOwn(name.view())) fail(u"Name \"%s\" already exists", {Variant(name)});
    cws::TSymbol* symbol = current_->LookupScoped(className.view(), cws::TcwsVisibility::cvMagic);
    if (!symbol) fail(u"DataType \"%s\" not found", {Variant(className)});
    auto* cls = dynamic_cast<cws::TClassSymbol*>(symbol);
    if (!cls) fail(u"AutoInstantiate is true but DataType \"%s\" is not a class", {Variant(className)});
    // One handler serves each host object, also under a second name or when the table is built
    // again, so instances_ does not grow with every compilation. Holding it by unique_ptr keeps
    // its address fixed when the vector grows, which the raw pointer given to the variable needs.
    TInstance* handler = nullptr;
    for (const auto& instance : instances_)
        if (&instance->Host == &host) handler = instance.get();
    if (!handler) handler = instances_.emplace_back(std::make_unique<TInstance>(host)).get();
    auto variable = cws::makeRef<cws::TExternalClassVarSymbol>(name, cls, handler);
    variable->ReadOnly = true;
    current_->Adopt(variable.get());
}

cws::TcwsHostUnit THostUnit::HostUnit() {
    cws::TcwsHostUnit unit;
    unit.Name = UnitName;
    unit.Dependencies = Dependencies;
    unit.DeprecationNote = DeprecatedMessage;
    // The item lists are read when Build runs, not now, so items added in between still count
    // unless a cached table is returned.
    unit.Build = [this](cws::TSystemSymbols& system) { return BuildUnitTable(system); };
    return unit;
}

} // namespace plumet

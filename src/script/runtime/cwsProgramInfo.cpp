/*
 * Gives host code named access to a script's data and routines while an execution exists.
 * TProgramInfo resolves a name, trying the current routine's parameters before the program's root
 * scope, and wraps what it finds in an accessor. CreateInfo picks the accessor class from the
 * resolved type, and Member, Element and Call return further accessors, so a path into nested data
 * is a chain of calls. IInfo refuses each operation by default, and the classes derived from it
 * override those that suit their kind of value. Accessors pass on the TProgramInfo they were made
 * with, whose execution and call node are needed for calls and array access.
 */
#include "script/runtime/cwsProgramInfo.h"

#include "script/runtime/cwsArrayElementContext.h"
#include "script/runtime/cwsAssociativeArrays.h"
#include "script/runtime/cwsCallSequence.h"
#include "script/runtime/cwsDynArrayInterface.h"
#include "script/runtime/cwsExecution.h"
#include "script/runtime/cwsFuncPtrExprs.h"
#include "script/runtime/cwsProgram.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsFormat.h"
#include "script/util/cwsUnicode.h"

namespace cws {

// The kind is tested on the resolved type. An integer 3 meant for a float type becomes the float
// 3.0. A null type, or one of no basic kind, lets the value through unchanged.
Variant AsTypeValue(const Variant& value, const TTypeSymbol* type) {
    const TTypeSymbol* core = type ? type->ResolvedType() : nullptr;
    // Enumerations are held as integers, so both take the same conversion.
    if (dynamic_cast<const TBaseIntegerSymbol*>(core) || dynamic_cast<const TEnumerationSymbol*>(core))
        return Variant(value.toInt64());
    if (dynamic_cast<const TBaseFloatSymbol*>(core)) return Variant(value.toFloat());
    if (dynamic_cast<const TBaseBooleanSymbol*>(core)) return Variant(value.toBoolean());
    if (dynamic_cast<const TBaseStringSymbol*>(core)) return Variant(value.toText());
    return value;
}

namespace {

// Being noreturn, it lets callers use what they have just tested without a return or else branch.
// The span only borrows the arguments, which live until Format has built the text.
[[noreturn]] void fail(std::u16string_view format, std::initializer_list<Variant> args) {
    throw Exception(Format(format, std::span<const Variant>(args.begin(), args.size())));
}

// Accepts null, so an error text can be built even when the type is unknown.
UnicodeString typeText(const TTypeSymbol* type) { return type ? type->ShortText() : UnicodeString(u"nil"); }

// A number the accessor works out (a bound, a length) as an accessor of its own.
Ref<IInfo> integerInfo(TProgramInfo& info, TTypeSymbol* type, int64_t value) {
    // The number gets a fresh cell, so writing through the returned accessor changes that copy and
    // leaves the array's bounds as they are.
    auto cell = makeRef<TDataContext>(1);
    cell->WriteInteger(0, value);
    return CreateInfo(info, type, Ref<IDataContext>(cell.get()));
}

// A count of zero gives an empty list.
std::vector<Variant> readCells(IDataContext& data, int64_t count) {
    std::vector<Variant> cells;
    for (int64_t i = 0; i < count; ++i) cells.push_back(data.ReadVariant(i));
    return cells;
}

// Scalars, enumerations, sets, and whatever else is held in cells without structure.
class TInfoData : public IInfo {
public:
    using IInfo::IInfo;
    std::u16string_view AccessorName() const override { return u"TInfoData"; }
    // A value of several cells does not fit one Variant, so reading it answers the type's name
    // instead of failing. SetValue does fail for such a type.
    Variant Value() override {
        if (type_->CellCount != 1) return Variant(type_->Name);
        return data_->ReadVariant(0);
    }
    std::vector<Variant> Data() override { return readCells(*data_, type_->CellCount); }
    void SetValue(const Variant& value) override {
        if (type_->CellCount != 1) fail(u"To write values of type \"%s\" use .Data", {Variant(typeText(type_))});
        data_->WriteVariant(0, AsTypeValue(value, type_));
    }
    // The size is checked before the first write, so input of the wrong length changes nothing:
    // two cells for a three-cell type fail with "2 instead of 3". Unlike SetValue, the cells are
    // stored without conversion to the type.
    void SetData(std::span<const Variant> cells) override {
        if (int64_t(cells.size()) != type_->CellCount)
            fail(u"Input data of invalid size: %d instead of %d", {Variant(int64_t(cells.size())), Variant(int64_t(type_->CellCount))});
        for (size_t i = 0; i < cells.size(); ++i) data_->WriteVariant(int64_t(i), cells[i]);
    }
    Ref<IScriptObj> Obj() override {
        IInterface* held = data_->ReadInterface(0).get();
        return Ref<IScriptObj>(held ? held->ScriptObject() : nullptr);
    }
    // A cell holding nil gives a null reference, which requireArray turns into an error for the
    // array operations.
    Ref<IScriptDynArray> DynArray() override {
        Ref<IInterface> held = data_->ReadInterface(0);
        return Ref<IScriptDynArray>(held ? held->DynArray() : nullptr);
    }
};

// Reaches a record's fields by their cell offsets. The casts to TRecordSymbol are unchecked
// because CreateInfo makes this class only after testing the resolved type.
class TInfoRecord final : public TInfoData {
public:
    using TInfoData::TInfoData;
    std::u16string_view AccessorName() const override { return u"TInfoRecord"; }
    Ref<IInfo> Member(const UnicodeString& name) override {
        auto* record = static_cast<TRecordSymbol*>(type_->ResolvedType());
        // A member that exists but is not a field gives the same error as an unknown name.
        auto* field = dynamic_cast<TFieldSymbol*>(record->Members()->LookupOwn(name.view()));
        if (!field) fail(u"No member \"%s\" found in record \"%s\"", {Variant(name), Variant(record->Name)});
        // The field's accessor counts cells from the field's own start: a field at offset 2 has
        // its first cell at 0 in the view.
        return CreateInfo(info_, field->TypeRef, data_->ViewAt(field->CellOffset));
    }
    std::vector<UnicodeString> FieldNames() override {
        std::vector<UnicodeString> names;
        for (TSymbol* member : static_cast<TRecordSymbol*>(type_->ResolvedType())->DeclaredMembers())
            if (dynamic_cast<TFieldSymbol*>(member)) names.push_back(member->Name);
        return names;
    }
};

// Works on an array whose elements lie one after another in the cells of data_, so a nested
// element is found by arithmetic alone.
class TInfoStaticArray final : public TInfoData {
public:
    using TInfoData::TInfoData;
    std::u16string_view AccessorName() const override { return u"TInfoStaticArray"; }
    // Each index steps one dimension inward and adds to the offset. For array [1..3] of array
    // [0..1] of a one-cell type, the indices 2 and 1 give (2 - 1) * 2 + (1 - 0) * 1 = 3. No
    // indices at all give an accessor for the whole array.
    Ref<IInfo> Element(std::span<const int64_t> indices) override {
        TTypeSymbol* type = type_;
        int64_t offset = 0;
        for (int64_t index : indices) {
            // Only static arrays nest here. A dynamic array held as an element must be entered by
            // calling Element on the accessor returned for it.
            auto* array = dynamic_cast<TStaticArraySymbol*>(type->ResolvedType());
            if (!array) fail(u"Too many indices", {});
            // Both bounds are checked at each dimension, since an index outside one row could
            // still give an offset that falls inside another row.
            if (index > array->LastIndex) fail(u"Upper bound exceeded! Index %d", {Variant(index)});
            if (index < array->FirstIndex) fail(u"Lower bound exceeded! Index %d", {Variant(index)});
            type = array->TypeRef;
            offset += (index - array->FirstIndex) * type->CellCount;
        }
        return CreateInfo(info_, type, data_->ViewAt(offset));
    }
    // For array [3..7] the length is 7 - 3 + 1 = 5, low is 3 and high is 7. Names are compared
    // with sameNames, and the answers are separate cells.
    Ref<IInfo> Member(const UnicodeString& name) override {
        auto* array = static_cast<TStaticArraySymbol*>(type_->ResolvedType());
        int64_t value = 0;
        if (sameNames(name.view(), u"length")) value = array->LastIndex - array->FirstIndex + 1;
        else if (sameNames(name.view(), u"low")) value = array->FirstIndex;
        else if (sameNames(name.view(), u"high")) value = array->LastIndex;
        else fail(u"\"%s\" is not a member of array \"%s\"", {Variant(name), Variant(typeText(type_))});
        return integerInfo(info_, array->IndexingType, value);
    }
    UnicodeString ValueText() override { return type_->LongText(); }
};

// The length of a dynamic array: writing it resizes the array.
class TInfoDynamicArrayLength final : public TInfoData {
public:
    // There are no cells behind this accessor, hence the null data: Value and SetValue go straight
    // to the array. The reference keeps that array alive, and the accessor stays with it even if
    // the script variable is given another array.
    TInfoDynamicArrayLength(TProgramInfo& info, TTypeSymbol* integer, Ref<IScriptDynArray> array)
        : TInfoData(info, integer, nullptr), array_(std::move(array)) {}
    std::u16string_view AccessorName() const override { return u"TInfoDynamicArrayLength"; }
    Variant Value() override { return Variant(int64_t(array_->ArrayLength())); }
    void SetValue(const Variant& value) override { array_->SetArrayLength(value.toInt64()); }

private:
    Ref<IScriptDynArray> array_;
};

class TInfoDynamicArray final : public TInfoData {
public:
    using TInfoData::TInfoData;
    std::u16string_view AccessorName() const override { return u"TInfoDynamicArray"; }
    // Every index but the last must lead to another dynamic array. Indices 2 and 0 fetch element 2
    // as an array and then take element 0 of it. Each array is checked against its own length, so
    // rows may differ in size.
    Ref<IInfo> Element(std::span<const int64_t> indices) override {
        if (indices.empty()) fail(u"Too few indices", {});
        Ref<IScriptDynArray> array = requireArray();
        // The loop has no end condition: it leaves by returning at the last index or by failing.
        // The test for empty indices above is what makes indices[0] valid.
        for (size_t i = 0;; ++i) {
            const int64_t index = indices[i];
            if (index < 0) fail(u"Lower bound exceeded! Index %d", {Variant(index)});
            if (index >= array->ArrayLength()) fail(u"Upper bound exceeded! Index %d", {Variant(index)});
            if (i + 1 == indices.size())
                return CreateInfo(info_, array->ElementType(),
                                  Ref<IDataContext>(makeRef<TArrayElementDataContext>(array, index, 0, info_.CallNode,
                                                                                      &info_.Execution).get()));
            // A row that is nil fails here with the same message as an element that is no array.
            // The local reference holds the row while array is replaced by it.
            Ref<IInterface> nested = array->AsInterface(index);
            if (!nested || !nested->DynArray()) fail(u"Too many indices", {});
            array = Ref<IScriptDynArray>(nested->DynArray());
        }
    }
    // The array is required first, so a nil array fails whatever name is asked for. Length and
    // count give a writable accessor, while low and high are computed copies.
    Ref<IInfo> Member(const UnicodeString& name) override {
        Ref<IScriptDynArray> array = requireArray();
        TTypeSymbol* integer = static_cast<TArraySymbol*>(type_->ResolvedType())->IndexingType;
        if (sameNames(name.view(), u"length") || sameNames(name.view(), u"count"))
            return makeRef<TInfoDynamicArrayLength>(info_, integer, array);
        int64_t value = 0;
        if (sameNames(name.view(), u"low")) value = 0;
        else if (sameNames(name.view(), u"high")) value = array->ArrayLength() - 1;
        else fail(u"\"%s\" is not a member of array \"%s\"", {Variant(name), Variant(typeText(type_))});
        return integerInfo(info_, integer, value);
    }
    // Flattens the array element by element: two elements of three cells give six values, the
    // first element's three in front. One scratch context serves all elements, so its cells are
    // read out before the next element overwrites them.
    std::vector<Variant> Data() override {
        Ref<IScriptDynArray> array = requireArray();
        std::vector<Variant> cells;
        auto element = makeRef<TDataContext>(array->ElementSize());
        for (int64_t i = 0; i < array->ArrayLength(); ++i) {
            array->CopyElementTo(i, *element, 0);
            for (int64_t c = 0; c < array->ElementSize(); ++c) cells.push_back(element->ReadVariant(c));
        }
        return cells;
    }
    // The array takes exactly the elements given: none empties it.
    void SetData(std::span<const Variant> cells) override {
        Ref<IScriptDynArray> array = requireArray();
        const int64_t size = array->ElementSize();
        // The size test comes before the modulo, which would otherwise divide by zero. Both stand
        // before the resize, so refused input leaves the array as it was. With two cells to an
        // element, six values make three elements and five are refused.
        if (size <= 0 || int64_t(cells.size()) % size != 0)
            fail(u"Input data of invalid size: %d instead of %d", {Variant(int64_t(cells.size())), Variant(size)});
        array->SetArrayLength(int64_t(cells.size()) / size);
        // Each group of cells is gathered in this scratch context, because SetFromData takes a
        // whole element at once.
        auto element = makeRef<TDataContext>(size);
        for (int64_t i = 0; i * size < int64_t(cells.size()); ++i) {
            for (int64_t c = 0; c < size; ++c) element->WriteVariant(c, cells[size_t(i * size + c)]);
            array->SetFromData(i, *element, 0);
        }
    }

private:
    // Tells nil apart from empty: a nil array raises an error, while an array of length 0 is
    // returned and can be used.
    Ref<IScriptDynArray> requireArray() {
        Ref<IScriptDynArray> array = DynArray();
        if (!array) fail(u"Array not assigned", {});
        return array;
    }
};

// The entry count of an associative array: only 0 may be written, which empties it.
class TInfoAssociativeArrayLength final : public TInfoData {
public:
    TInfoAssociativeArrayLength(TProgramInfo& info, TTypeSymbol* integer, Ref<IInterface> map)
        : TInfoData(info, integer, nullptr), map_(std::move(map)) {}
    std::u16string_view AccessorName() const override { return u"TInfoAssociativeArrayLength"; }
    // A map that was never created counts as empty and answers 0.
    Variant Value() override { return Variant(map() ? map()->Count() : int64_t(0)); }
    // A value other than 0 is refused before the map is touched. Writing 0 to a nil map does
    // nothing.
    void SetValue(const Variant& value) override {
        if (value.toInt64() != 0) fail(u"Incorrect parameter value", {});
        if (map()) map()->Clear();
    }

private:
    IScriptAssociativeArray* map() const { return map_ ? dynamic_cast<IScriptAssociativeArray*>(map_.get()) : nullptr; }
    Ref<IInterface> map_;
};

class TInfoAssociativeArray final : public TInfoData {
public:
    using TInfoData::TInfoData;
    std::u16string_view AccessorName() const override { return u"TInfoAssociativeArray"; }
    // The map is read from the cell when the member is asked for, and the length accessor then
    // keeps that map. Length and count are the only members.
    Ref<IInfo> Member(const UnicodeString& name) override {
        if (!sameNames(name.view(), u"length") && !sameNames(name.view(), u"count"))
            fail(u"\"%s\" is not a member of array \"%s\"", {Variant(name), Variant(typeText(type_))});
        return makeRef<TInfoAssociativeArrayLength>(info_, info_.IntegerType(), data_->ReadInterface(0));
    }
};

// An object reference (or a class reference, for its class methods and constructors).
class TInfoClassObj final : public TInfoData {
public:
    // The object is read once, here, so a later change of the variable is not seen by this
    // accessor. The call names TInfoData::Obj because the virtual one would return object_, which
    // is just being initialised.
    TInfoClassObj(TProgramInfo& info, TTypeSymbol* type, Ref<IDataContext> data, TClassSymbol* cls = nullptr)
        : TInfoData(info, type, std::move(data)), object_(TInfoData::Obj()), class_(cls) {}
    std::u16string_view AccessorName() const override { return u"TInfoClassObj"; }
    Ref<IScriptObj> Obj() override { return object_; }
    Ref<IInfo> Method(const UnicodeString& name) override;
    Ref<IInfo> Member(const UnicodeString& name) override;
    std::vector<UnicodeString> FieldNames() override;
    // Destruction is tested after nil and before the plain class name, so a reference to a
    // destroyed object is shown as such.
    UnicodeString ValueText() override {
        if (!object_) return UnicodeString(u"(nil)");
        TClassSymbol* cls = object_->ObjectClass();
        if (object_->IsDestroyed()) return cls ? u"destroyed " + cls->Name : UnicodeString(u"destroyed object");
        return cls ? cls->Name : UnicodeString(u"N/A");
    }
    // Reading is lenient and answers null for a nil or destroyed object, whereas SetExternalObject
    // throws for both.
    THostObject* ExternalObject() override { return object_ && !object_->IsDestroyed() ? object_->ExternalObject() : nullptr; }
    void SetExternalObject(THostObject* object) override {
        if (!object_ || object_->IsDestroyed()) throw Exception(UnicodeString(u"Object not instantiated"));
        object_->SetExternalObject(object);
    }

private:
    // The object's actual class comes first, so a variable declared with a parent class still
    // reaches members its object's class adds. Without an object it is the class given, then the
    // declared type. The result can be null, which callers test.
    TClassSymbol* classOf() const {
        if (object_ && object_->ObjectClass()) return object_->ObjectClass();
        return class_ ? class_ : dynamic_cast<TClassSymbol*>(type_->ResolvedType());
    }

    Ref<IScriptObj> object_;
    TClassSymbol* class_;
};

// A routine: a routine value, or a routine of the program, bound to an object for methods.
class TInfoFunc final : public TInfoData {
public:
    // The routine symbol serves as the accessor's type as well. self is null for a plain routine
    // and for a method reached without an object.
    TInfoFunc(TProgramInfo& info, TFuncSymbol* routine, Ref<IInterface> self, TClassSymbol* cls)
        : TInfoData(info, routine, nullptr), routine_(routine), self_(std::move(self)), class_(cls) {}
    std::u16string_view AccessorName() const override { return u"TInfoFunc"; }
    Ref<IInfo> Call(std::span<const Variant> arguments) override;

private:
    void pushArguments(TExecutionStack& stack, int32_t calleeBase, std::span<const Variant> arguments) const;

    TFuncSymbol* routine_;
    Ref<IInterface> self_;
    TClassSymbol* class_;
};

Ref<IInfo> TInfoClassObj::Method(const UnicodeString& name) {
    TClassSymbol* cls = classOf();
    if (!cls) fail(u"\"%s\" is not a class and has no method \"%s\"", {Variant(typeText(type_)), Variant(name)});
    auto* method = dynamic_cast<TMethodSymbol*>(cls->Members()->LookupScoped(name.view(), TcwsVisibility::cvMagic));
    if (!method) fail(u"Method \"%s\" not found in class \"%s\"", {Variant(name), Variant(cls->Name)});
    // Without an object the method is still returned, with the class alone. pushArguments then
    // hands the callee a class reference as its self.
    return makeRef<TInfoFunc>(info_, method, Ref<IInterface>(object_.get()), cls);
}

// The name is checked before the object, so an unknown name is reported as such even on a nil
// reference. Members other than fields are refused with a message of their own.
Ref<IInfo> TInfoClassObj::Member(const UnicodeString& name) {
    TClassSymbol* cls = classOf();
    TSymbol* member = cls ? cls->Members()->LookupScoped(name.view(), TcwsVisibility::cvMagic) : nullptr;
    if (!member) fail(u"\"%s\" is not a member of class \"%s\"", {Variant(name), Variant(cls ? cls->Name : typeText(type_))});
    auto* field = dynamic_cast<TFieldSymbol*>(member);
    if (!field) fail(u"\"%s\" is not supported as class member", {Variant(name)});
    if (!object_) throw Exception(UnicodeString(u"Object not instantiated"));
    return CreateInfo(info_, field->TypeRef, object_->ViewAt(field->CellOffset));
}

// The chain is collected from the class up to its root ancestor and then walked backwards, so
// ancestors' fields come first. A name declared at two levels appears twice.
std::vector<UnicodeString> TInfoClassObj::FieldNames() {
    std::vector<const TClassSymbol*> chain;
    for (const TClassSymbol* cls = classOf(); cls; cls = cls->Parent()) chain.push_back(cls);
    std::vector<UnicodeString> names;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (TSymbol* member : (*it)->DeclaredMembers())
            if (dynamic_cast<TFieldSymbol*>(member)) names.push_back(member->Name);
    return names;
}

// Writes the arguments into the cells the callee reads them from, each at its parameter's offset
// from calleeBase. It relies on Call having matched the argument count to the parameters.
void TInfoFunc::pushArguments(TExecutionStack& stack, int32_t calleeBase, std::span<const Variant> arguments) const {
    for (size_t i = 0; i < arguments.size(); ++i) {
        TParamSymbol* param = routine_->Param(i);
        const int32_t cell = calleeBase + param->FrameOffset;
        // A parameter taken by reference expects a data context in its cell, so the converted
        // value is wrapped in one. What the routine assigns to it does not come back to the
        // caller's arguments.
        if (param->PassingMode() == TParamPassing::ppVar || dynamic_cast<TByRefParamSymbol*>(param))
            stack.WriteInterface(cell, stack.VariantContext(AsTypeValue(arguments[i], param->TypeRef)).get());
        else
            stack.WriteVariant(cell, AsTypeValue(arguments[i], param->TypeRef));
    }
    auto* method = dynamic_cast<TMethodSymbol*>(routine_);
    // Methods with a self symbol get the object if there is one and otherwise the class reference.
    // A plain routine skips this, even if an object was bound to the accessor.
    if (TDataSymbol* self = method ? method->SelfSymbol : nullptr) {
        if (self_) stack.WriteInterface(calleeBase + self->FrameOffset, self_.get());
        else stack.WriteInteger(calleeBase + self->FrameOffset, ClassReference(class_));
    }
}

// Runs the routine on the script's own stack and returns its result as an accessor. The count, the
// parameter sizes and the body are checked before the call is set up, so a refused call leaves the
// stack untouched. The count must match exactly: no default fills a missing argument.
Ref<IInfo> TInfoFunc::Call(std::span<const Variant> arguments) {
    const size_t count = routine_->ParamCount();
    if (arguments.size() != count)
        fail(u"Invalid number of parameters (%d instead of %d) to call function %s",
             {Variant(int64_t(arguments.size())), Variant(int64_t(count)), Variant(routine_->Name)});
    // One Variant fills one cell, so a parameter of several cells, such as a record with two
    // one-cell fields, cannot be passed this way.
    for (size_t i = 0; i < count; ++i)
        if (TTypeSymbol* type = routine_->Param(i)->TypeRef; type && type->CellCount > 1)
            fail(u"Use 'Parameter' property to set parameter \"%s\" of Function \"%s\"",
                 {Variant(routine_->Param(i)->Name), Variant(routine_->Name)});
    auto* body = static_cast<TcwsProcedure*>(routine_->Body);
    if (!body) fail(u"Function \"%s\" has no implementation", {Variant(routine_->Name)});
    TTypeSymbol* resultType = routine_->ResultType();
    const int32_t resultCells = resultType ? resultType->CellCount : 0;
    // The result needs cells of its own because the callee's part of the stack is reused after the
    // call. The minimum of 1 keeps the context valid for a routine without a result.
    auto result = makeRef<TDataContext>(std::max<int64_t>(resultCells, 1));
    TcwsExecution& exec = info_.Execution;
    const int32_t resultOffset = routine_->ResultSymbol ? routine_->ResultSymbol->FrameOffset : 0;
    RunScriptCall(exec, info_.CallNode, body, routine_->ParamAllocator.CellsAllocated, resultOffset,
                  [&](int32_t calleeBase) {
                      // The result starts with its type's defaults, so a body that never assigns
                      // it answers those and not whatever the stack held before.
                      if (resultType) resultType->WriteDefaults(*exec.Stack().TopViewAt(resultOffset), 0);
                      pushArguments(exec.Stack(), calleeBase, arguments);
                  },
                  [&](TcwsExecution& e, int32_t cell) {
                      if (resultCells > 0) e.Stack().CopyOut(cell, *result, 0, resultCells);
                  });
    // A routine without a result gives a null reference, so callers must test it before use.
    if (!resultType) return {};
    return CreateInfo(info_, resultType, Ref<IDataContext>(result.get()));
}

} // namespace

IInfo::IInfo(TProgramInfo& info, TTypeSymbol* type, Ref<IDataContext> data)
    : info_(info), type_(type), data_(std::move(data)) {}

// The message names the accessor class through the virtual AccessorName, for example "IInfo.Call"
// on "TInfoRecord", which tells the kind of value the host was really holding.
void IInfo::notPossible(std::u16string_view operation) const {
    fail(u"Operation \"IInfo.%s\" not possible on a symbol of type \"%s\"",
         {Variant(UnicodeString(operation)), Variant(UnicodeString(AccessorName()))});
}

// These defaults need no return value since notPossible always throws. A new accessor class has to
// override only the operations its values support.
Ref<IInfo> IInfo::Call(std::span<const Variant>) { notPossible(u"Call"); }
Ref<IInfo> IInfo::Element(std::span<const int64_t>) { notPossible(u"Element"); }
std::vector<Variant> IInfo::Data() { notPossible(u"Data"); }
THostObject* IInfo::ExternalObject() { notPossible(u"ExternalObject"); }
Ref<IInfo> IInfo::Member(const UnicodeString&) { notPossible(u"Member"); }
Ref<IInfo> IInfo::Method(const UnicodeString&) { notPossible(u"Method"); }
Ref<IScriptObj> IInfo::Obj() { notPossible(u"Obj"); }
Ref<IScriptDynArray> IInfo::DynArray() { notPossible(u"DynArray"); }
Variant IInfo::Value() { notPossible(u"Value"); }
void IInfo::SetData(std::span<const Variant>) { notPossible(u"SetData"); }
void IInfo::SetExternalObject(THostObject*) { notPossible(u"SetExternalObject"); }
void IInfo::SetValue(const Variant&) { notPossible(u"SetValue"); }

// Chooses by the resolved type but passes on the type as declared, so messages show the declared
// name.
Ref<IInfo> CreateInfo(TProgramInfo& info, TTypeSymbol* type, Ref<IDataContext> data) {
    assert(type && "an accessor has a type");
    TTypeSymbol* core = type->ResolvedType();
    if (auto* routine = dynamic_cast<TFuncSymbol*>(core)) {
        TFuncPointer* pointer = FuncPointerOf(data->ReadVariant(0));
        // A nil routine value stays a plain cell: it can be read or assigned, while Call on it is
        // refused.
        if (!pointer) return makeRef<TInfoData>(info, type, std::move(data));
        auto* method = dynamic_cast<TMethodSymbol*>(pointer->Routine);
        auto* cls = method ? dynamic_cast<TClassSymbol*>(method->Owner) : nullptr;
        (void)routine;
        // The accessor is bound to the routine and object held at this moment. Its parameters come
        // from that routine, not from the declared routine type.
        return makeRef<TInfoFunc>(info, pointer->Routine, pointer->Object, cls);
    }
    if (dynamic_cast<TRecordSymbol*>(core)) return makeRef<TInfoRecord>(info, type, std::move(data));
    if (dynamic_cast<TDynamicArraySymbol*>(core)) return makeRef<TInfoDynamicArray>(info, type, std::move(data));
    if (dynamic_cast<TClassSymbol*>(core)) return makeRef<TInfoClassObj>(info, type, std::move(data));
    if (dynamic_cast<TAssociativeArraySymbol*>(core)) return makeRef<TInfoAssociativeArray>(info, type, std::move(data));
    // Open arrays are kept out and become plain TInfoData, which offers neither Element nor
    // Member.
    if (dynamic_cast<TStaticArraySymbol*>(core) && !dynamic_cast<TOpenArraySymbol*>(core))
        return makeRef<TInfoStaticArray>(info, type, std::move(data));
    return makeRef<TInfoData>(info, type, std::move(data));
}

namespace {

// The call-stack entry of routines a host calls outside any call of its own.
class THostCallExpr final : public TNoResultExpr {
public:
    THostCallExpr() : TNoResultExpr(NullPos) {}
    void Perform(TcwsExecution&) override {}
    std::u16string_view ClassName() const noexcept override { return u"THostCallExpr"; }
};

// Shared by every TProgramInfo made without a call node, so CallNode is never null. Only its
// address is kept, hence an object that lasts as long as the process.
const THostCallExpr kHostCall;

} // namespace

TProgramInfo::TProgramInfo(TcwsExecution& execution, const TExprBase* callNode)
    : Execution(execution), CallNode(callNode ? callNode : &kHostCall) {}

// params holds the contexts in parameter order, so params_[i] belongs to Param(i). infoForSymbol
// and ParamContext depend on this.
TProgramInfo::TProgramInfo(TcwsExecution& execution, const TExprBase* callNode, TFuncSymbol* routine, IScriptObj* self,
                           std::vector<Ref<IDataContext>> params, Ref<IDataContext> result)
    : Execution(execution), CallNode(callNode ? callNode : &kHostCall), RoutineSymbol(routine), SelfObject(self),
      params_(std::move(params)), result_(std::move(result)) {}

// A parameter hides a root symbol of the same name. Locals of the routine are not searched. A
// missing program or root table gives null, as an unknown name does.
TSymbol* TProgramInfo::lookup(const UnicodeString& name) const {
    if (RoutineSymbol)
        if (TSymbol* param = RoutineSymbol->ParamList->LookupOwn(name.view())) return param;
    const TcwsMainProgram* program = Execution.RootProgram();
    return program && program->RootTable ? program->RootTable->LookupScoped(name.view(), TcwsVisibility::cvMagic) : nullptr;
}

// Relies on the name Integer standing for a type in the scopes that lookup searches.
TTypeSymbol* TProgramInfo::IntegerType() const {
    return static_cast<TTypeSymbol*>(lookup(UnicodeString(u"Integer")));
}

Ref<IInfo> TProgramInfo::Vars(const UnicodeString& name) {
    // Result is tried before the lookup, so it hides any symbol of that name. Without a result
    // context the name is looked up like any other.
    if (RoutineSymbol && result_ && sameNames(name.view(), u"Result"))
        return CreateInfo(*this, RoutineSymbol->ResultType(), result_);
    TSymbol* symbol = lookup(name);
    if (!symbol) throw EcwsProgramInfoException(Format(u"Variable \"%s\" not found", std::span<const Variant>({Variant(name)})));
    return infoForSymbol(*symbol);
}

// Turns a symbol into an accessor over the place where its value lives. Parameters are tried first
// because their cells come from the call's contexts rather than from the stack's global level.
Ref<IInfo> TProgramInfo::infoForSymbol(TSymbol& symbol) {
    TTypeSymbol* type = symbol.TypeRef;
    if (auto* param = dynamic_cast<TParamSymbol*>(&symbol); param && RoutineSymbol) {
        for (size_t i = 0; i < RoutineSymbol->ParamCount() && i < params_.size(); ++i)
            if (RoutineSymbol->Param(i) == param) return CreateInfo(*this, type, params_[i]);
    }
    if (auto* constant = dynamic_cast<TConstSymbol*>(&symbol)) return CreateInfo(*this, type, constant->ValueCells);
    // Only variables of level 0, the program's globals, are reached. Their offset is taken within
    // that level, however deep the current call is.
    if (auto* data = dynamic_cast<TDataSymbol*>(&symbol); data && data->FrameLevel == 0)
        return CreateInfo(*this, type, Execution.Stack().LevelViewAt(0, data->FrameOffset));
    if (auto* cls = dynamic_cast<TClassSymbol*>(&symbol))
        return makeRef<TInfoClassObj>(*this, cls, Ref<IDataContext>(makeRef<TDataContext>(1).get()), cls);
    // Types other than classes give a null reference instead of an exception.
    if (dynamic_cast<TTypeSymbol*>(&symbol)) return {};
    throw EcwsProgramInfoException(Format(u".Vars[] cannot handle this symbol: \"%s\". Use .Func[] or .Method[] instead",
                                          std::span<const Variant>({Variant(symbol.ShortText())})));
}

// The object's class is searched first, so a method hides a routine of the same name in the
// program. If the class has only a field of that name, the search still goes on to the other
// scopes.
Ref<IInfo> TProgramInfo::Func(const UnicodeString& name) {
    TClassSymbol* cls = SelfObject ? SelfObject->ObjectClass() : nullptr;
    TSymbol* symbol = cls ? cls->Members()->LookupScoped(name.view(), TcwsVisibility::cvMagic) : nullptr;
    if (!dynamic_cast<TFuncSymbol*>(symbol)) symbol = lookup(name);
    if (!symbol) fail(u"Function/Method \"%s\" not found", {Variant(name)});
    auto* routine = dynamic_cast<TFuncSymbol*>(symbol);
    if (!routine) fail(u".Func[] cannot handle this symbol: \"%s\". Use .Vars[] instead", {Variant(symbol->ShortText())});
    return makeRef<TInfoFunc>(*this, routine, Ref<IInterface>(SelfObject), cls);
}

// The index counts from 0 and must lie within both the declared parameters and the contexts
// supplied: with two of each, 0 and 1 are accepted and 2 throws.
Ref<IDataContext> TProgramInfo::ParamContext(int64_t index) const {
    if (!RoutineSymbol || index < 0 || index >= int64_t(RoutineSymbol->ParamCount()) || index >= int64_t(params_.size()))
        throw EcwsProgramInfoException(Format(u"Incorrect parameter index %d", std::span<const Variant>({Variant(index)})));
    return params_[size_t(index)];
}

// Converts the value to the result type and writes the first cell only. A call made without a
// result context throws, with the wording Vars uses for an unknown variable.
void TProgramInfo::SetResultVariant(const Variant& value) {
    if (!result_) throw Exception(Format(u"Variable \"%s\" not found", std::span<const Variant>({Variant(UnicodeString(u"Result"))})));
    result_->WriteVariant(0, AsTypeValue(value, RoutineSymbol->ResultType()));
}

} // namespace cws

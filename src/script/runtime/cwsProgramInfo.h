// What a host handler sees of a run: the call's parameters and result, the program's variables,
// and typed accessors (IInfo) that reach into records, arrays and objects and call routines.
// Valid only for the call (or run) it was made for: accessors may view the execution's stack.
#pragma once

#include <span>
#include <vector>

#include "script/runtime/cwsDataContext.h"
#include "script/runtime/cwsScriptObjInterface.h"
#include "script/util/cwsExceptions.h"
#include "script/util/cwsRefCounted.h"
#include "script/util/cwsVariant.h"

namespace cws {

class TcwsExecution;
class TExprBase;
class TFuncSymbol;
class TSymbol;
class TSymbolTable;
class TTypeSymbol;
class TProgramInfo;
class IScriptDynArray;

// Host misuse of Vars and of parameter indexes.
class EcwsProgramInfoException : public Exception {
public:
    using Exception::Exception;
};

// One script value (cells and their type). An operation an accessor does not support raises
// "Operation "IInfo.<name>" not possible on a symbol of type "<accessor>"".
class IInfo : public RefCounted {
public:
    IInfo(TProgramInfo& info, TTypeSymbol* type, Ref<IDataContext> data);
    virtual std::u16string_view AccessorName() const = 0;

    virtual Ref<IInfo> Call(std::span<const Variant> arguments);
    virtual Ref<IInfo> Element(std::span<const int64_t> indices);
    virtual std::vector<Variant> Data();
    virtual THostObject* ExternalObject();
    virtual Ref<IInfo> Member(const UnicodeString& name);
    virtual std::vector<UnicodeString> FieldNames() { return {}; }
    virtual Ref<IInfo> Method(const UnicodeString& name);
    virtual Ref<IScriptObj> Obj();
    virtual Ref<IScriptDynArray> DynArray();
    virtual Variant Value();
    virtual void SetData(std::span<const Variant> cells);
    virtual void SetExternalObject(THostObject* object);
    virtual void SetValue(const Variant& value);

    TTypeSymbol* TypeSymbol() const noexcept { return type_; }
    bool ValueIsEmpty() { return Value().isEmpty(); }
    virtual UnicodeString ValueText() { return Value().toText(); }
    int64_t ValueInteger() { return Value().toInt64(); }
    bool ValueBoolean() { return Value().toBoolean(); }
    double ValueFloat() { return Value().toFloat(); }
    void AssignInteger(int64_t value) { SetValue(Variant(value)); }
    void AssignText(const UnicodeString& value) { SetValue(Variant(value)); }

protected:
    [[noreturn]] void notPossible(std::u16string_view operation) const;

    TProgramInfo& info_;
    TTypeSymbol* type_;
    Ref<IDataContext> data_;
};

// A value as a variable of the type holds it (a host's write into a script variable): a value that
// does not convert raises the usual conversion error.
Variant AsTypeValue(const Variant& value, const TTypeSymbol* type);

// The accessor for a value of the type, chosen by the kind of type.
Ref<IInfo> CreateInfo(TProgramInfo& info, TTypeSymbol* type, Ref<IDataContext> data);

class TProgramInfo {
public:
    // At program level (no routine): names resolve in the program's root table.
    explicit TProgramInfo(TcwsExecution& execution, const TExprBase* callNode = nullptr);
    // A call of a host routine: one data context per parameter (a var parameter's is the caller's
    // variable), and the result's cells (null for a procedure).
    TProgramInfo(TcwsExecution& execution, const TExprBase* callNode, TFuncSymbol* routine, IScriptObj* self,
                 std::vector<Ref<IDataContext>> params, Ref<IDataContext> result);
    TProgramInfo(const TProgramInfo&) = delete;
    TProgramInfo& operator=(const TProgramInfo&) = delete;

    // A parameter, Result, or a variable or constant of the program; "Variable "%s" not found".
    Ref<IInfo> Vars(const UnicodeString& name);
    // A routine of the program (a method of SelfObject's class first).
    Ref<IInfo> Func(const UnicodeString& name);

    Variant ValueOf(const UnicodeString& name) { return Vars(name)->Value(); }
    std::vector<Variant> DataOf(const UnicodeString& name) { return Vars(name)->Data(); }
    UnicodeString TextOf(const UnicodeString& name) { return Vars(name)->ValueText(); }
    int64_t IntegerOf(const UnicodeString& name) { return Vars(name)->ValueInteger(); }
    bool BooleanOf(const UnicodeString& name) { return Vars(name)->ValueBoolean(); }
    void SetValueOf(const UnicodeString& name, const Variant& value) { Vars(name)->SetValue(value); }
    void SetTextOf(const UnicodeString& name, const UnicodeString& value) { Vars(name)->AssignText(value); }
    void SetIntegerOf(const UnicodeString& name, int64_t value) { Vars(name)->AssignInteger(value); }
    void SetDataOf(const UnicodeString& name, std::span<const Variant> cells) { Vars(name)->SetData(cells); }

    // "Incorrect parameter index %d" for an index the routine does not have.
    Ref<IDataContext> ParamContext(int64_t index) const;
    int64_t ParamInteger(int64_t index) const { return ParamContext(index)->ReadInteger(0); }
    Variant ParamVariant(int64_t index) const { return ParamContext(index)->ReadVariant(0); }
    UnicodeString ParamText(int64_t index) const { return ParamContext(index)->ReadString(0); }

    Ref<IInfo> ResultInfo() { return Vars(UnicodeString(u"Result")); }
    void SetResultVariant(const Variant& value);
    void SetResultText(const UnicodeString& value) { SetResultVariant(Variant(value)); }
    void SetResultInteger(int64_t value) { SetResultVariant(Variant(value)); }
    void SetResultBoolean(bool value) { SetResultVariant(Variant(value)); }

    // The program's Integer type (lengths and bounds are of it).
    TTypeSymbol* IntegerType() const;

    TcwsExecution& Execution;
    // The call-stack entry of what a host calls, and where a failure of an accessor is placed.
    const TExprBase* CallNode;
    TFuncSymbol* RoutineSymbol = nullptr;
    IScriptObj* SelfObject = nullptr;

private:
    TSymbol* lookup(const UnicodeString& name) const;
    Ref<IInfo> infoForSymbol(TSymbol& symbol);

    std::vector<Ref<IDataContext>> params_;
    Ref<IDataContext> result_;
};

} // namespace cws

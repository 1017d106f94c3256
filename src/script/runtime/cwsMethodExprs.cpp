/*
 * Runs calls of methods, constructors and destructors, answers class queries and frees objects. A
 * method call goes in two steps: resolveTarget evaluates the base and picks the routine, its Self
 * and its class, then runTarget executes a script body through RunScriptCall or a host routine
 * through runNative. A reader passed along takes the result from its stack cell. Destructors also
 * run outside such calls, through RunDestructor, for a free statement or for an object that no
 * statement destroyed; the object is marked destroyed afterwards.
 */
#include "script/runtime/cwsMethodExprs.h"

#include "script/runtime/cwsCallSequence.h"
#include "script/runtime/cwsFieldExprs.h"
#include "script/runtime/cwsProgramInfo.h"
#include "script/runtime/cwsScriptInterfaces.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsDataSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/util/cwsUnicode.h"

#include <typeinfo>

namespace cws {

namespace {

// Gives null for a nil reference, so callers can pass the answer to RequireObject or test it
// themselves.
TScriptObjInstance* objectIn(const Ref<IInterface>& value) { return value ? value->ScriptObject() : nullptr; }

// Marks the object when the scope ends, by return or by exception. The object must outlive the
// marker.
struct TDestroyedMarker {
    TScriptObjInstance& Object;
    ~TDestroyedMarker() { Object.MarkDestroyed(true); }
};

} // namespace

// An override counts when it has a script body or a host routine. For a null answer,
// TFreeObjectExpr just marks the object destroyed.
TMethodSymbol* DestructorOverride(const TClassSymbol& objectClass) {
    TMethodSymbol* entry = objectClass.DestroyOverride;
    return entry && (entry->Body || entry->Native) ? entry : nullptr;
}

// Runs a destructor without arguments: a host routine is called directly, a script body gets a
// frame whose Self cell is the one thing written. The caller has to keep the object alive
// throughout, as it is passed by reference and marked at the very end.
void RunDestructor(TcwsExecution& exec, const TExprBase* callNode, TMethodSymbol& destructor, TScriptObjInstance& object) {
    // Destroyed however the destructor ends.
    TDestroyedMarker marker{object};
    if (!destructor.Body) {
        try {
            // Entered before the guard exists, so a failing EnterCall is not matched by a
            // LeaveCall. The guard unwinds before the catch block runs, so the error is converted
            // with the call already left.
            exec.EnterCall(callNode);
            struct TCallLeaver {
                TcwsExecution& Exec;
                ~TCallLeaver() { Exec.LeaveCall(); }
            } leaver{exec};
            destructor.Native(exec, *callNode, &object, nullptr, 0);
        } catch (...) {
            callNode->ConvertHostError(exec);
        }
        return;
    }
    auto* body = static_cast<TcwsProcedure*>(destructor.Body);
    const int32_t selfOffset = destructor.SelfSymbol ? destructor.SelfSymbol->FrameOffset : 0;
    const bool hasSelf = destructor.SelfSymbol != nullptr;
    // The zero is the result offset; the empty reader at the end ignores whatever is there.
    RunScriptCall(exec, callNode, body, destructor.ParamAllocator.CellsAllocated, 0,
                  [&](int32_t calleeBase) {
                      if (hasSelf) exec.Stack().WriteInterface(calleeBase + selfOffset, static_cast<IScriptObj*>(&object));
                  },
                  [](TcwsExecution&, int32_t) {});
}

// ---- TMethodExpr

struct TMethodExpr::Target {
    // Starts as the routine named in the call and may be replaced by an entry of the object's,
    // class's or interface's method table.
    TMethodSymbol* Method = nullptr;
    Ref<IInterface> Object;   // Self of an instance method, the new object of a constructor
    IInterface* Self = nullptr;  // the object Self is written from: Object, or borrowed
    // Set for class methods and for constructors called on a class. A class method has no Self
    // object, so runTarget writes this class into the Self cell instead.
    TClassSymbol* Class = nullptr;
};

// Settles once, while compiling, how the base is to be evaluated. The typeid test wants exactly
// TObjectVarExpr; a derived node doesn't qualify for borrowing. The base must not be null.
TMethodExpr::TMethodExpr(const TScriptPos& pos, TMethodSymbol* method, TMethodCallForm form, TTypedExpr* base)
    : TFuncExpr(pos, method), Base(base), Form(form),
      baseIsObject_(dynamic_cast<TClassSymbol*>(base->Typ ? base->Typ->ResolvedType() : nullptr) != nullptr),
      baseIsVariable_(typeid(*base) == typeid(TObjectVarExpr)) {
    if (form == TMethodCallForm::mcConstructorStatic || form == TMethodCallForm::mcConstructorVirtual) {
        // The result takes the type behind the class reference, not the class that declares the
        // constructor: a constructor inherited from TBase and called through a reference to TChild
        // gives a TChild. The declaring class is the fallback.
        auto* owner = dynamic_cast<TClassOfSymbol*>(base->Typ ? base->Typ->ResolvedType() : nullptr);
        Typ = owner && owner->TypeRef ? owner->TypeRef : method->Owner;
    }
}

std::u16string_view TMethodExpr::ClassName() const noexcept {
    switch (Form) {
    case TMethodCallForm::mcStatic: return u"TMethodStaticExpr";
    case TMethodCallForm::mcVirtual: return u"TMethodVirtualExpr";
    case TMethodCallForm::mcClassStatic: return u"TClassMethodStaticExpr";
    case TMethodCallForm::mcClassVirtual: return u"TClassMethodVirtualExpr";
    case TMethodCallForm::mcConstructorStatic: return u"TConstructorStaticExpr";
    case TMethodCallForm::mcConstructorVirtual: return u"TConstructorVirtualExpr";
    case TMethodCallForm::mcConstructorOnObject: return u"TConstructorStaticObjExpr";
    case TMethodCallForm::mcDestructorStatic: return u"TDestructorStaticExpr";
    case TMethodCallForm::mcDestructorVirtual: return u"TDestructorVirtualExpr";
    case TMethodCallForm::mcInterface: return u"TMethodInterfaceExpr";
    }
    return u"TMethodExpr";
}

// Evaluates the base exactly once and before the arguments, which are pushed later by runTarget.
// Nil and destroyed objects are dealt with here, by rules that differ between the call forms.
TMethodExpr::Target TMethodExpr::resolveTarget(TcwsExecution& exec) const {
    Target t;
    auto* routine = static_cast<TMethodSymbol*>(Routine);
    t.Method = routine;
    auto fromTable = [&](TClassSymbol* cls) {
        // An empty table slot leaves the routine named in the call in place.
        if (TMethodSymbol* entry = cls ? cls->VirtualMethodAt(routine->VirtualSlot) : nullptr) t.Method = entry;
    };
    // A class method may be called on an object or on a class reference. For an object, its actual
    // class counts, not the declared type of the base.
    auto classFromBase = [&]() -> TClassSymbol* {
        if (baseIsObject_) {
            Ref<IInterface> value = Base->ComputeIntf(exec);
            TScriptObjInstance* object = objectIn(value);
            RequireObject(exec, object);
            return object->ObjectClass();
        }
        return ClassFromReference(Base->ComputeInt(exec));
    };
    // A variable keeps its object until Self holds it (Self is written before the arguments run),
    // and a plain method needs it no longer: the object is borrowed.
    if (baseIsVariable_ && (Form == TMethodCallForm::mcStatic || Form == TMethodCallForm::mcVirtual)) {
        IScriptObj* object = static_cast<TObjectVarExpr*>(Base)->PeekObject(exec);
        // A virtual call needs an object to find its method table. A static call lets nil through
        // as Self and refuses just a destroyed object.
        if (Form == TMethodCallForm::mcVirtual) RequireObject(exec, object);
        else if (object && object->IsDestroyed()) FailWith(exec, UnicodeString(u"Object already destroyed"));
        if (object && Form == TMethodCallForm::mcVirtual) fromTable(object->ObjectClass());
        t.Self = object;
        return t;
    }
    switch (Form) {
    case TMethodCallForm::mcStatic:
    // A constructor called on an object runs on that existing object and creates none. As in the
    // borrowed case, nil is let through.
    case TMethodCallForm::mcConstructorOnObject: {
        t.Object = Base->ComputeIntf(exec);
        if (TScriptObjInstance* object = objectIn(t.Object); object && object->IsDestroyed())
            FailWith(exec, UnicodeString(u"Object already destroyed"));
        break;
    }
    case TMethodCallForm::mcVirtual:
    case TMethodCallForm::mcDestructorStatic:
    case TMethodCallForm::mcDestructorVirtual: {
        t.Object = Base->ComputeIntf(exec);
        TScriptObjInstance* object = objectIn(t.Object);
        RequireObject(exec, object);
        // The static form keeps the named destructor even if the object's class overrides it.
        if (Form != TMethodCallForm::mcDestructorStatic) fromTable(object->ObjectClass());
        break;
    }
    case TMethodCallForm::mcInterface: {
        Ref<IInterface> value = Base->ComputeIntf(exec);
        IScriptObjInterface* intf = AsScriptInterface(value.get());
        RequireIntf(exec, intf);
        IScriptObj* object = intf->UnderlyingObject();
        // The slot is looked up in the interface's own table, which leads to the method of the
        // implementing class.
        if (TMethodSymbol* implementation = intf->MethodAt(routine->VirtualSlot)) t.Method = implementation;
        // Self becomes the object behind the interface. The reference is taken while value still
        // holds the interface, so the object cannot vanish in between.
        t.Object = Ref<IInterface>(object);
        if (TScriptObjInstance* instance = objectIn(t.Object); instance && instance->IsDestroyed())
            FailWith(exec, UnicodeString(u"Object already destroyed"));
        break;
    }
    case TMethodCallForm::mcClassStatic:
    case TMethodCallForm::mcClassVirtual:
        // A static class method accepts a nil class, which then arrives as its Self; a virtual one
        // needs the class for its table.
        t.Class = classFromBase();
        if (Form == TMethodCallForm::mcClassVirtual) {
            if (!t.Class) FailWith(exec, UnicodeString(u"ClassType is nil"));
            fromTable(t.Class);
        }
        break;
    case TMethodCallForm::mcConstructorStatic:
    case TMethodCallForm::mcConstructorVirtual: {
        t.Class = ClassFromReference(Base->ComputeInt(exec));
        if (!t.Class) FailWith(exec, UnicodeString(u"ClassType is nil"));
        if (Form == TMethodCallForm::mcConstructorVirtual) {
            if (t.Class->IsAbstract()) FailWith(exec, UnicodeString(u"Trying to create an instance of an abstract class"));
            fromTable(t.Class);
        }
        if (t.Class->IsInternal())
            FailWith(exec, u"Constructing internal class \"" + t.Class->Name + u"\" is not allowed");
        // The object exists before the constructor's arguments are evaluated. If these or the
        // constructor fail, t.Object releases its reference as the exception unwinds.
        t.Object = Ref<IInterface>(static_cast<IScriptObj*>(new TScriptObjInstance(t.Class, &exec)));
        break;
    }
    }
    // Stays null for class methods, and runTarget recognises them by that.
    t.Self = t.Object.get();
    return t;
}

// The reader is called with the index of the result's cell. Its return type becomes that of the
// whole call, so a void reader serves statements and constructors.
template <class ReadResult>
auto TMethodExpr::callMethod(TcwsExecution& exec, ReadResult read) -> decltype(read(exec, 0)) {
    Target t = resolveTarget(exec);
    return runTarget(exec, t, read);
}

// Tries three cases in order: a host routine without script body, a method with neither, and a
// script body. A script body wins if both are present.
template <class ReadResult>
auto TMethodExpr::runTarget(TcwsExecution& exec, Target& t, ReadResult read) -> decltype(read(exec, 0)) {
    auto* body = static_cast<TcwsProcedure*>(t.Method->Body);
    const bool destructor = Form == TMethodCallForm::mcDestructorStatic || Form == TMethodCallForm::mcDestructorVirtual;
    if (!body && t.Method->Native) {
        if (destructor) {
            // Destroyed however the host's destructor ends.
            TDestroyedMarker marker{*objectIn(t.Object)};
            runNative(exec, t);
            // A destructor has no result; the default value merely satisfies a reader that returns
            // one.
            if constexpr (!std::is_void_v<decltype(read(exec, 0))>) return decltype(read(exec, 0)){};
            else return;
        }
        Variant result = runNative(exec, t);
        if constexpr (!std::is_void_v<decltype(read(exec, 0))>) {
            // The result takes the way a script result takes: through a cell of the stack.
            TExecutionStack& stack = exec.Stack();
            // If TopIndex is 40, the push makes it 41 and the result goes to cell 40. Sharing the
            // readers with script results gives both kinds of routine the same conversions. The
            // value must be read out before the cell is popped.
            stack.PushCells(1);
            const int32_t cell = stack.TopIndex() - 1;
            WriteResultDefault(stack, cell, result);
            auto value = read(exec, cell);
            stack.PopCells(1);
            return value;
        } else {
            return;
        }
    }
    if (!body) {
        // Tested before the constructor and destructor exemption, so an abstract one fails as
        // well.
        if (t.Method->HasAttribute(TMethodAttribute::maAbstract)) FailWith(exec, UnicodeString(u"Trying to call an abstract method"));
        // The root's constructor and destructor have no body: creating or marking is all they do.
        if (!IsConstructor() && !destructor) FailWith(exec, u"Function \"" + t.Method->Name + u"\" has no implementation");
        if (destructor) objectIn(t.Object)->MarkDestroyed(true);
        if constexpr (!std::is_void_v<decltype(read(exec, 0))>) return decltype(read(exec, 0)){};
        else return;
    }
    TDataSymbol* self = t.Method->SelfSymbol;
    TExecutionStack& stack = exec.Stack();
    auto push = [&](int32_t calleeBase) {
        if (self) {
            const int32_t cell = calleeBase + self->FrameOffset;
            // A class method's Self cell holds a class reference stored as an integer.
            // Constructors have both Class and Self set, and Self wins. A static call on nil has
            // neither and writes a nil interface.
            if (t.Class && !t.Self) stack.WriteInteger(cell, ClassReference(t.Class));
            else stack.WriteInterface(cell, t.Self);
        }
        // Must follow the write of Self: an argument that assigns to the base variable could
        // otherwise release a borrowed object before the call owns it.
        pushArguments(exec, calleeBase);
    };
    if constexpr (std::is_void_v<decltype(read(exec, 0))>) {
        RunScriptCall(exec, this, body, frameSize_, resultOffset_, push, read);
        if (destructor) objectIn(t.Object)->MarkDestroyed(true);
    } else {
        return RunScriptCall(exec, this, body, frameSize_, resultOffset_, push, read);
    }
}

// Hands the arguments to the host routine as an array of Variants and returns its result. For a
// class method self is null, and the class is not passed on.
Variant TMethodExpr::runNative(TcwsExecution& exec, Target& t) {
    // A var parameter reaches the host as its value; what the host leaves there is written back
    // once the call is done.
    std::vector<Variant> args;
    std::vector<std::pair<size_t, Ref<IDataContext>>> references;  // empty unless there are var parameters
    args.reserve(Args.size());
    for (size_t i = 0; i < Args.size(); ++i) {
        // A position beyond the end of pushList_ counts as passed by value.
        if (i < pushList_.size() && pushList_[i].Kind == TPushKind::pkReference) {
            // The location is found once, before the call, and held. The value is written back to
            // this same place even if the call changes what the argument expression would lead to.
            Ref<IDataContext> data = static_cast<TDataExpr*>(Args[i])->LocateDataFollowing(exec);
            args.push_back(data->ReadVariant(0));
            references.emplace_back(i, std::move(data));
        } else {
            args.push_back(Args[i]->ComputeVariant(exec));
        }
    }
    IScriptObj* self = t.Self ? t.Self->ScriptObject() : nullptr;
    struct TCallLeaver {
        TcwsExecution& Exec;
        ~TCallLeaver() { Exec.LeaveCall(); }
    };
    // A host failure is a script error at this call, placed once the call has been left, as for
    // built-in routines.
    try {
        // Declared outside the inner block, so the call is left at the block's end while the
        // result lives on for the write-back.
        Variant result;
        {
            exec.EnterCall(this);
            TCallLeaver leaver{exec};
            result = t.Method->Native(exec, *this, self, args.data(), args.size());
        }
        // Reached just when the host returned normally, so a failed call changes no var argument
        // through this path. A failure while writing back is converted by the same handler.
        for (const auto& [i, data] : references) data->WriteVariant(0, AsTypeValue(args[i], Routine->Param(i)->TypeRef));
        return result;
    } catch (...) {
        ConvertHostError(exec);
    }
}

// Stores a result, possibly of several cells, straight into the target. The call is resolved once
// here and then handed on, so the base expression isn't evaluated twice. Without multiCellResult_
// the size is one cell.
void TMethodExpr::ComputeInto(TcwsExecution& exec, TDataExpr& target) {
    const int32_t cells = multiCellResult_ ? multiCellResult_->CellCount : 1;
    Target t = resolveTarget(exec);
    if (!t.Method->Body && t.Method->Native) {
        const Variant result = runNative(exec, t);
        // A host routine has to deliver such a result as a data context inside an interface
        // Variant. The room counts from its base offset: a capacity of 10 with offset 8 leaves 2
        // cells, so a result of 3 is refused.
        auto* data = result.tag() == varUnknown ? dynamic_cast<IDataContext*>(result.interfacePayload()) : nullptr;
        if (!data || data->CellCapacity() - data->BaseOffset() < cells)
            FailWith(exec, u"Function \"" + t.Method->Name + u"\" gave no value of its result type");
        target.LocateData(exec)->WriteCellsFrom(0, *data, 0, cells);
        return;
    }
    runTarget(exec, t, [&](TcwsExecution& e, int32_t cell) {
        // The target is located after the routine has run and while the result's cells are still
        // readable, so an index in the target expression sees changes the routine made.
        Ref<IDataContext> data = target.LocateData(e);
        e.Stack().CopyOut(cell, *data, 0, cells);
    });
}

// The new object comes from resolveTarget, not from a result cell, which is why the reader does
// nothing. Holding it in t keeps it alive while the constructor runs.
Ref<IInterface> TMethodExpr::construct(TcwsExecution& exec) {
    Target t = resolveTarget(exec);
    runTarget(exec, t, [](TcwsExecution&, int32_t) {});
    return t.Object;
}

// The reader fetches the integer from the result's cell; the float, text and boolean versions
// differ in the stack accessor they use.
int64_t TMethodExpr::ComputeInt(TcwsExecution& exec) {
    return callMethod(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadInteger(cell); });
}

double TMethodExpr::ComputeFloat(TcwsExecution& exec) {
    return callMethod(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadFloat(cell); });
}

UnicodeString TMethodExpr::ComputeText(TcwsExecution& exec) {
    return callMethod(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadString(cell); });
}

bool TMethodExpr::ComputeBool(TcwsExecution& exec) {
    return callMethod(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadBoolean(cell); });
}

Variant TMethodExpr::ComputeVariant(TcwsExecution& exec) {
    // The temporary reference lives until the Variant has been built from its pointer.
    if (IsConstructor()) return Variant(construct(exec).get());
    // Without a result symbol there is no cell to read, so the call runs as a statement. A raise
    // can then still be pending in exec, and it is thrown here rather than letting the surrounding
    // expression go on with an empty value.
    if (!Routine->ResultSymbol) {
        Perform(exec);
        exec.ThrowIfRaising();
        return {};
    }
    return callMethod(exec, [](TcwsExecution& e, int32_t cell) { return e.Stack().ReadVariant(cell); });
}

Ref<IInterface> TMethodExpr::ComputeIntf(TcwsExecution& exec) {
    // The inherited path is for ordinary results; a constructor's object is taken from construct
    // instead.
    if (IsConstructor()) return construct(exec);
    return TFuncExpr::ComputeIntf(exec);
}

void TMethodExpr::Perform(TcwsExecution& exec) {
    if (IsConstructor()) {
        construct(exec);
        // The object returned by construct has been released by now, so one that nothing else
        // refers to does not outlive the statement.
        return;
    }
    callMethod(exec, TStatementCallRead{});
}

// ---- TClassInfoExpr

TClassInfoExpr::TClassInfoExpr(const TScriptPos& pos, TTypeSymbol* type, TClassInfoKind kind, TTypedExpr* base, bool fromObject)
    : TTypedExpr(type), Pos(pos), Kind(kind), Base(base), FromObject(fromObject) {}

// A class reference may be nil and is returned as null for the callers to judge. An object base
// must be a real object, and its actual class is the answer.
TClassSymbol* TClassInfoExpr::classOf(TcwsExecution& exec) const {
    if (!FromObject) return ClassFromReference(Base->ComputeInt(exec));
    Ref<IInterface> value = Base->ComputeIntf(exec);
    TScriptObjInstance* object = objectIn(value);
    RequireObject(exec, object);
    return object->ObjectClass();
}

int64_t TClassInfoExpr::ComputeInt(TcwsExecution& exec) {
    TClassSymbol* cls = classOf(exec);
    // Returned before the nil test, so asking a nil reference for its class type is no error,
    // while asking for its parent is.
    if (Kind == TClassInfoKind::ciClassType) return ClassReference(cls);
    if (!cls) FailWith(exec, UnicodeString(u"ClassType is nil"));
    TClassSymbol* parent = cls->Parent();
    // The hidden root above TObject is no class a macro can name.
    return parent && parent->Parent() ? ClassReference(parent) : 0;
}

UnicodeString TClassInfoExpr::ComputeText(TcwsExecution& exec) {
    // Other kinds produce a class reference as an integer and leave the text form to the base
    // class.
    if (Kind != TClassInfoKind::ciClassName) return TTypedExpr::ComputeText(exec);
    TClassSymbol* cls = classOf(exec);
    if (!cls) FailWith(exec, UnicodeString(u"ClassType is nil"));
    return cls->Name;
}

Variant TClassInfoExpr::ComputeVariant(TcwsExecution& exec) {
    if (Kind == TClassInfoKind::ciClassName) return Variant(ComputeText(exec));
    return Variant(ComputeInt(exec));
}

// ---- TFreeObjectExpr

void TFreeObjectExpr::Perform(TcwsExecution& exec) {
    // This reference keeps the object alive until the destructor has finished, even if the
    // destructor clears the variable that held it.
    Ref<IInterface> value = Object->ComputeIntf(exec);
    TScriptObjInstance* object = objectIn(value);
    // Freeing nil does nothing, whereas freeing an object twice fails.
    if (!object) return;
    if (object->IsDestroyed()) FailWith(exec, UnicodeString(u"Object already destroyed"));
    TClassSymbol* cls = object->ObjectClass();
    TMethodSymbol* destructor = cls ? DestructorOverride(*cls) : nullptr;
    // RunDestructor marks the object itself, so marking is left to the other branch.
    if (destructor) RunDestructor(exec, this, *destructor, *object);
    else object->MarkDestroyed(true);
}

} // namespace cws

namespace cws {

namespace {

// The call-stack entry of a destructor that no statement called.
class TImplicitDestructorCallExpr final : public TNoResultExpr {
public:
    // No source position exists for such a call, so the node carries NullPos.
    TImplicitDestructorCallExpr() : TNoResultExpr(NullPos) {}
    void Perform(TcwsExecution&) override {}
    std::u16string_view ClassName() const noexcept override { return u"TDestructorVirtualExpr"; }
};

} // namespace

// Runs a destructor in the middle of whatever the execution is doing and then puts its state back.
// Being noexcept, it must let nothing escape: an exception here would end the process, hence the
// catch-all at the end.
void TcwsExecution::RunImplicitDestructor(TMethodSymbol& destructor, TScriptObjInstance& object) noexcept {
    // One constant node is shared by all implicit calls, which works because it holds nothing
    // about the call.
    static const TImplicitDestructorCallExpr callNode;
    // The destructor may run while a raise travels up (its object's cell was just dropped): that
    // raise waits until the destructor is done.
    const TFlowStatus savedStatus = Status;
    // Moving the pending raise out lets the destructor start with none, together with the cleared
    // Status. Otherwise its own statements could be taken for part of the earlier raise.
    std::exception_ptr savedRaise = std::move(pendingRaise_);
    Ref<IInterface> savedRaiseObject = std::move(pendingObject_);
    // Remembers whether an error place was recorded earlier. One recorded by the failing
    // destructor is cleared below, but an earlier one has to survive for the raise still under
    // way.
    const bool errorRecorded = ErrorExpr() != nullptr;
    Status = TFlowStatus::esNone;
    try {
        RunDestructor(*this, &callNode, destructor, object);
    } catch (const Exception& e) {
        if (!errorRecorded) ClearErrorExpr();
        // The failure is reported as a runtime error and the script continues; exceptions of other
        // types are dropped without a message.
        ReportPlainRuntimeError(e.Message());
    } catch (...) {
        if (!errorRecorded) ClearErrorExpr();
    }
    // Restored after success and failure alike, overwriting any status or raise the destructor
    // left behind. The interrupted raise then travels on.
    Status = savedStatus;
    pendingRaise_ = std::move(savedRaise);
    pendingObject_ = std::move(savedRaiseObject);
}

} // namespace cws

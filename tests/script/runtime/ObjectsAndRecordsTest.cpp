/*
 * Exercises script objects, records and class references at the level of runtime nodes, without
 * the compiler. A shared fixture declares a small record and two classes, and its helpers build
 * statements that run in the order they are added. The tests follow a value from a field symbol's
 * cell offset, through the node that reaches the cell, to the printed text or the runtime error
 * with its position. Others look at instances directly or ask nodes what they can store, fold or
 * share. Object lifetime is checked during a run and after its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramBuilder.h"
#include "script/runtime/cwsAssignExprs.h"
#include "script/runtime/cwsCompilerContext.h"
#include "script/runtime/cwsFieldExprs.h"
#include "script/runtime/cwsFuncExprs.h"
#include "script/runtime/cwsObjectAssignExprs.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/runtime/cwsRecordExprs.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsRecordSymbols.h"

using namespace cws;
using namespace cws::testing;

namespace {

// What a constructor call will do: a new instance of the node's class.
class TTestNewObjectExpr final : public TTypedExpr {
public:
    // The node's result type doubles as the class to instantiate, which is why the downcast of Typ
    // below is valid.
    explicit TTestNewObjectExpr(TClassSymbol* objectClass) : TTypedExpr(objectClass) {}
    Variant ComputeVariant(TcwsExecution& exec) override {
        // Each evaluation makes another instance. Passing the execution ties the object to that
        // run, which is what lets the run count it and clear it at its end.
        Ref<TScriptObjInstance> object = makeRef<TScriptObjInstance>(static_cast<TClassSymbol*>(Typ), &exec);
        return Variant(static_cast<IInterface*>(static_cast<IScriptObj*>(object.get())));
    }
    std::u16string_view ClassName() const noexcept override { return u"TTestNewObjectExpr"; }
};

// A value computed by a callback, for right sides with side effects.
class TTestValueExpr final : public TTypedExpr {
public:
    using Compute = std::function<Variant(TcwsExecution&)>;
    // The callback runs at each evaluation and not when the node is built, so it can act on
    // objects that exist only during the run.
    TTestValueExpr(TTypeSymbol* type, Compute compute) : TTypedExpr(type), Do(std::move(compute)) {}
    Variant ComputeVariant(TcwsExecution& exec) override { return Do(exec); }
    std::u16string_view ClassName() const noexcept override { return u"TTestValueExpr"; }
    Compute Do;
};

// Wraps a value in a context of one cell, the form in which a field symbol keeps its initial
// value.
Ref<IDataContext> constantCell(const Variant& value) {
    auto data = makeRef<TDataContext>(1);
    data->WriteVariant(0, value);
    return Ref<IDataContext>(data.get());
}

// type TPoint = record X, Y: Integer; end;
//      TBase = class Name: String := 'base'; Tag: Integer; end;
//      TChild = class (TBase) Count: Integer; Pos: TPoint; Next: TBase; Tag: String; Title: String; end;
struct Types {
    // The order of the members matters: the field initializers use the builder's types and the
    // symbols declared above them. The fields of TChild wait for the constructor, because the
    // parent has to be set first.
    ProgramBuilder b;
    Ref<TRecordSymbol> point = makeRef<TRecordSymbol>(u"TPoint");
    Ref<TClassSymbol> base = makeRef<TClassSymbol>(u"TBase");
    Ref<TClassSymbol> child = makeRef<TClassSymbol>(u"TChild");
    TFieldSymbol* x = field(*point, u"X", b.Integer.get());
    TFieldSymbol* y = field(*point, u"Y", b.Integer.get());
    TFieldSymbol* name = field(*base, u"Name", b.String.get(), Variant(u"base"));
    TFieldSymbol* baseTag = field(*base, u"Tag", b.Integer.get());
    TFieldSymbol* count = nullptr;
    TFieldSymbol* pos = nullptr;
    TFieldSymbol* next = nullptr;
    TFieldSymbol* childTag = nullptr;
    TFieldSymbol* title = nullptr;

    Types() {
        // Must come before the first field is added, so that TChild's own cells are numbered after
        // the two inherited ones and Count gets offset 2.
        child->SetParent(*base);
        count = field(*child, u"Count", b.Integer.get());
        pos = field(*child, u"Pos", point.get());
        next = field(*child, u"Next", base.get());
        childTag = field(*child, u"Tag", b.String.get());
        title = field(*child, u"Title", b.String.get());
    }

    // The local reference ends with this function, so the returned pointer relies on the owner
    // that adopted the symbol and is valid only as long as that type lives.
    static TFieldSymbol* field(TCompositeTypeSymbol& owner, const char16_t* fieldName, TTypeSymbol* type,
                               const Variant& initial = Variant()) {
        auto symbol = makeRef<TFieldSymbol>(fieldName, type);
        // An empty Variant means that no initial value was declared; the field then starts with
        // the default of its type.
        if (!initial.isEmpty()) symbol->InitialValue = constantCell(initial);
        owner.AdoptField(symbol);
        return symbol.get();
    }

    TObjectVarExpr* ObjectVar(const char16_t* varName, TClassSymbol* type) {
        return b.New<TObjectVarExpr>(NullPos, b.Var(varName, type));
    }
    // Hands back the statement without adding it, unlike Print and Assign below, so the caller
    // decides where it goes in the program.
    TExprBase* New(TObjectVarExpr* target, TClassSymbol* type) {
        return b.New<TAssignExpr>(NullPos, target, b.New<TTestNewObjectExpr>(type));
    }
    TConstIntExpr* Int(int64_t v) { return b.New<TConstIntExpr>(NullPos, b.Integer.get(), v); }
    TConstStringExpr* Str(const char16_t* v) { return b.New<TConstStringExpr>(NullPos, b.String.get(), v); }
    void Print(TExprBase* e) { b.Add(b.New<TTestPrintExpr>(NullPos, e)); }
    void Assign(TDataExpr* left, TTypedExpr* right) { b.Add(b.New<TAssignExpr>(NullPos, left, right)); }
    // The result may be another node than the one passed in, so callers have to use what is
    // returned.
    TExprBase* Simplified(TExprBase* e) {
        TcwsCompilerContext context(*b.Program, b.Program->Arena(), b.Program->CompileMessages());
        return e->Simplify(context);
    }
};

} // namespace

// Name and Tag of the parent take cells 0 and 1, Count takes 2, Pos takes 3 and 4 for its X and Y,
// and Next, Tag and Title take 5 to 7, which makes eight cells.
TEST(ObjectsAndRecords, NewObjectLaysOutInheritedFieldsFirstWithTheirDefaults) {
    Types t;
    EXPECT_EQ(t.child->DataSize, 2 + 1 + 2 + 1 + 1 + 1);
    EXPECT_EQ(t.count->CellOffset, 2);
    EXPECT_EQ(t.pos->CellOffset, 3);

    // No execution is passed here: an instance can exist and be read outside a run.
    auto object = makeRef<TScriptObjInstance>(t.child.get());
    EXPECT_EQ(object->ObjectClass(), t.child.get());
    EXPECT_EQ(object->ReadString(t.name->CellOffset).toUtf8(), "base");
    // Integer cells hold a typed zero from the start and not an empty value. The next check does
    // the same for Y, the second cell of the nested record.
    EXPECT_EQ(object->CellKind(t.count->CellOffset), varInt64);
    EXPECT_EQ(object->CellKind(t.pos->CellOffset + 1), varInt64);
    EXPECT_TRUE(object->IsNilOrEmpty(t.next->CellOffset));
    EXPECT_EQ(object->CellKind(t.title->CellOffset), varUString);
    EXPECT_FALSE(object->IsDestroyed());
    EXPECT_EQ(object->ExternalObject(), nullptr);

    // The text form of an object, as printing a reference shows it, is its class's name.
    EXPECT_EQ(Variant(static_cast<IInterface*>(static_cast<IScriptObj*>(object.get()))).toText().toUtf8(), "TChild");
}

TEST(ObjectsAndRecords, FieldByNameFindsTheNearestDeclaration) {
    Types t;
    auto object = makeRef<TScriptObjInstance>(t.child.get());
    // Both Tag fields exist side by side in cells of their own, so they are filled through their
    // offsets before the lookup by name has to choose between them.
    object->WriteInteger(t.baseTag->CellOffset, 7);
    object->WriteString(t.childTag->CellOffset, u"own");
    // TChild.Tag hides TBase.Tag; names are case-insensitive.
    EXPECT_EQ(object->FieldText(u"tag").toUtf8(), "own");
    // Name is declared in the parent alone, so the search goes on there when the object's own
    // class has no such field.
    EXPECT_EQ(object->FieldText(u"NAME").toUtf8(), "base");
    EXPECT_EQ(object->FieldInt(u"Count"), 0);
    EXPECT_FALSE(object->FieldBool(u"Count"));
    EXPECT_EQ(object->FieldFloat(u"Count"), 0.0);
    // A nil reference gives a null array here and raises nothing.
    EXPECT_EQ(object->FieldDynArray(u"Next"), nullptr);
    try {
        // The message quotes the name as it was asked for, together with the class of the object
        // and not that of a parent.
        object->FieldInt(u"Missing");
        FAIL() << "a missing field must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().toUtf8(), "Field \"Missing\" not found in class \"TChild\"");
    }
}

TEST(ObjectsAndRecords, HostObjectAndDestroyedMark) {
    Types t;
    struct THostThing final : THostObject {};
    // Declared before the object so that it outlives it: the instance is given a plain pointer to
    // a local variable.
    THostThing host;
    auto object = makeRef<TScriptObjInstance>(t.base.get());
    object->SetExternalObject(&host);
    EXPECT_EQ(object->ExternalObject(), &host);
    // An instance stays destroyed whatever flag it is given.
    object->MarkDestroyed(false);
    EXPECT_TRUE(object->IsDestroyed());
}

// Fields read and written through both ways of reaching the object; the typed stores, the
// increment in place and the rewritten string append all land in the object's cell.
TEST(ObjectsAndRecords, FieldsReadAndWriteTheObjectsCells) {
    // The whole program is built again for each node class, with a new fixture each time, so
    // nothing stored in the first round can help the second.
    for (bool throughVariable : {false, true}) {
        SCOPED_TRACE(throughVariable ? "TFieldVarExpr" : "TFieldExpr");
        Types t;
        TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
        // The return type is spelled out because the two branches make different classes, and a
        // lambda could not deduce one type from them.
        auto fieldOf = [&](TFieldSymbol* f) -> TFieldExpr* {
            if (throughVariable) return t.b.New<TFieldVarExpr>(NullPos, o, f);
            return t.b.New<TFieldExpr>(NullPos, o, f);
        };
        t.b.Add(t.New(o, t.child.get()));
        t.Assign(fieldOf(t.count), t.Int(41));
        t.b.Add(t.b.New<TIncIntVarWithConstExpr>(NullPos, fieldOf(t.count), t.Int(1), 1));
        // Name still holds its declared "base", so the append gives "base!". Simplify has to run
        // first, because it turns the general += node into the form that appends in the cell.
        t.b.Add(t.Simplified(t.b.New<TPlusAssignStrExpr>(NullPos, fieldOf(t.name), t.Str(u"!"))));
        t.Print(fieldOf(t.count));
        t.Print(fieldOf(t.name));
        t.Print(o);
        // Count goes from 41 to 42, and printing o itself gives the class name.
        auto run = t.b.Run();
        EXPECT_EQ(ProgramBuilder::Messages(*run), "");
        EXPECT_EQ(ProgramBuilder::Output(*run), "42\r\nbase!\r\nTChild\r\n");
    }
}

TEST(ObjectsAndRecords, AppendToAStringFieldIsTheRewriteOfPlusAssign) {
    Types t;
    TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
    TExprBase* rewritten =
        t.Simplified(t.b.New<TPlusAssignStrExpr>(NullPos, t.b.New<TFieldExpr>(NullPos, o, t.title), t.Str(u"x")));
    EXPECT_EQ(rewritten->ClassName(), u"TAppendStringFieldExpr");
}

namespace {

// One row of the table below. The message leaves out the position, because each failing statement
// is built to report the same one.
struct NilCase {
    const char* title;
    // Prepares o (a TChild variable) before the failing statement at line 5.
    std::function<void(Types&, TObjectVarExpr*)> prepare;
    // The failing statement; the field node stands at line 5, column 3.
    std::function<TExprBase*(Types&, TObjectVarExpr*, const TScriptPos&)> access;
    const char* message;
};

} // namespace

// Reading, writing and appending are each tried on a nil variable and on a destroyed object, which
// have different messages. One more row has a live object whose own field is nil.
TEST(ObjectsAndRecords, FieldAccessRequiresALiveObject) {
    auto leaveNil = [](Types&, TObjectVarExpr*) {};
    auto destroy = [](Types& t, TObjectVarExpr* o) {
        t.b.Add(t.New(o, t.child.get()));
        // The mark is set by an action during the run, since the object does not exist while the
        // program is being built. The variable still refers to it afterwards, which is what sets
        // this case apart from nil.
        t.b.Add(t.b.New<TTestActionExpr>(NullPos, [o](TcwsExecution& exec, const TTestActionExpr&) {
            o->ComputeObject(exec)->MarkDestroyed(true);
        }));
    };
    auto read = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
        return t.b.New<TTestPrintExpr>(NullPos, t.b.New<TFieldExpr>(at, o, t.count));
    };
    // Writing goes through TFieldVarExpr and reading through TFieldExpr, so both classes have to
    // make the check.
    auto write = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
        return t.b.New<TAssignExpr>(NullPos, t.b.New<TFieldVarExpr>(at, o, t.count), t.Int(1));
    };
    auto append = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
        return t.b.New<TAppendStringFieldExpr>(NullPos, t.b.New<TFieldExpr>(at, o, t.title), t.Str(u"x"));
    };
    // o.Next.Count, with o live and its Next nil.
    auto nested = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
        // The inner field stands at column 1. An error at column 3 therefore comes from the outer
        // access, whose object is the nil Next, and shows that o itself passed.
        auto* nextOfO = t.b.New<TFieldExpr>(t.b.At(5, 1), o, t.next);
        return t.b.New<TTestPrintExpr>(NullPos, t.b.New<TFieldExpr>(at, nextOfO, t.baseTag));
    };
    auto live = [](Types& t, TObjectVarExpr* o) { t.b.Add(t.New(o, t.child.get())); };
    const NilCase cases[] = {
        {"read nil", leaveNil, read, "Object not instantiated"},
        {"write nil", leaveNil, write, "Object not instantiated"},
        {"append nil", leaveNil, append, "Object not instantiated"},
        {"nil field of a live object", live, nested, "Object not instantiated"},
        {"read destroyed", destroy, read, "Object already destroyed"},
        {"write destroyed", destroy, write, "Object already destroyed"},
        {"append destroyed", destroy, append, "Object already destroyed"},
    };
    for (const NilCase& c : cases) {
        SCOPED_TRACE(c.title);
        Types t;
        TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
        // Each case starts from nil, and those that need an object assign one in prepare.
        t.b.Add(t.b.New<TAssignNilToVarExpr>(NullPos, o, t.b.New<TConstNilExpr>(NullPos, t.child.get())));
        c.prepare(t, o);
        t.b.Add(c.access(t, o, t.b.At(5, 3)));
        // An empty output proves that the error ended the program and that this print did not run.
        t.Print(t.Str(u"not reached"));
        auto run = t.b.Run();
        EXPECT_EQ(ProgramBuilder::Messages(*run), std::string("Runtime Error: ") + c.message + " [line: 5, column: 3]\r\n");
        EXPECT_EQ(ProgramBuilder::Output(*run), "");
    }
}

// When the append begins, o is live and passes the first check. The right side then marks it
// destroyed and returns "x", so only a second check, made after that evaluation, can raise the
// error. Without it the text would be written into a destroyed object.
TEST(ObjectsAndRecords, AppendChecksTheObjectBeforeAndAfterTheRightSide) {
    Types t;
    TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
    t.b.Add(t.New(o, t.child.get()));
    // The right side destroys the object it is about to be appended to.
    auto* text = t.b.New<TTestValueExpr>(t.b.String.get(), [o](TcwsExecution& exec) {
        o->ComputeObject(exec)->MarkDestroyed(true);
        return Variant(u"x");
    });
    // The error is expected at the position of the field node, the only one here that has a
    // position.
    t.b.Add(t.b.New<TAppendStringFieldExpr>(NullPos, t.b.New<TFieldExpr>(t.b.At(3, 3), o, t.title), text));
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "Runtime Error: Object already destroyed [line: 3, column: 3]\r\n");
}

// procedure P; var pad: Integer; r: TPoint;
// begin r := default; r.X := r.X + 3; r.Y := r.X * 2; PrintLn(r.X); PrintLn(r.Y); r.X := 100; end;
// with a global record g whose cells lie where P's frame would start if it were not relative.
TEST(ObjectsAndRecords, RecordMembersOfALocalAreInTheRoutinesOwnFrame) {
    Types t;
    auto routine = makeRef<TFuncSymbol>(u"P", TRoutineKind::rkProcedure, int16_t(1));
    TcwsProcedure* body = t.b.Program->NewProcedure(t.b.Program.get(), routine.get());
    auto local = [&](const char16_t* name, TTypeSymbol* type) {
        auto symbol = makeRef<TScriptDataSymbol>(name, type);
        // Addresses are handed out in the order of these calls, so the order in which locals are
        // declared decides the layout of the frame.
        AssignFrameAddress(*symbol, body->Locals);
        // The nodes below refer to the symbol by plain pointer, so the builder's list keeps it
        // alive after this lambda returns.
        t.b.Symbols.push_back(symbol);
        return symbol.get();
    };
    // No node uses this variable. It moves r away from the start of the frame, so that an access
    // ignoring where r begins would land in the wrong cell.
    local(u"pad", t.b.Integer.get());
    auto* r = t.b.New<TVarExpr>(NullPos, local(u"r", t.point.get()));
    // X goes through one record node class and Y through the other, so both have to find the
    // routine's frame.
    auto* rx = t.b.New<TRecordVarExpr>(NullPos, r, t.x);
    auto* ry = t.b.New<TRecordExpr>(NullPos, r, t.y);
    auto* block = t.b.New<TBlockExpr>(NullPos);
    // Without this reset the second call would begin with the 100 left in X and print 103 and 206
    // instead of 3 and 6.
    block->AddStatement(t.b.New<TInitDataExpr>(NullPos, r));
    block->AddStatement(t.b.New<TIncIntVarWithConstExpr>(NullPos, rx, t.Int(3), 3));
    block->AddStatement(t.b.New<TAssignExpr>(NullPos, ry, t.b.New<TMultIntExpr>(NullPos, ttTIMES, t.b.Integer.get(), rx, t.Int(2))));
    block->AddStatement(t.b.New<TTestPrintExpr>(NullPos, rx));
    block->AddStatement(t.b.New<TTestPrintExpr>(NullPos, ry));
    // Leaves a value behind on purpose, for the next call's reset to clear.
    block->AddStatement(t.b.New<TAssignExpr>(NullPos, rx, t.Int(100)));
    body->MainCode = block;

    auto* g = t.b.New<TVarExpr>(NullPos, t.b.Var(u"g", t.point.get()));
    t.b.Add(t.b.New<TInitDataExpr>(NullPos, g));
    auto* call = t.b.New<TFuncExpr>(NullPos, routine.get());
    // Once is enough: the same prepared node is executed twice.
    call->PrepareCall();
    // Twice: the reset at the start of P wipes what the first call left in its frame.
    t.b.Add(call);
    t.b.Add(call);
    // Both members still print 0, so the stores made in P did not reach the global record.
    t.Print(t.b.New<TRecordVarExpr>(NullPos, g, t.x));
    t.Print(t.b.New<TRecordVarExpr>(NullPos, g, t.y));
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(ProgramBuilder::Output(*run), "3\r\n6\r\n3\r\n6\r\n0\r\n0\r\n");
}

// A record inside an object field, copied out whole, reset in place, and reset through nil.
TEST(ObjectsAndRecords, RecordsInsideObjectsCopyAndReset) {
    Types t;
    TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
    auto* g = t.b.New<TVarExpr>(NullPos, t.b.Var(u"g", t.point.get()));
    // The record field is itself a data node, so the nodes for X and Y can be stacked on top of it
    // and end up in the object's cells.
    auto* pos = t.b.New<TFieldVarExpr>(NullPos, o, t.pos);
    auto* posX = t.b.New<TRecordExpr>(NullPos, pos, t.x);
    auto* posY = t.b.New<TRecordExpr>(NullPos, pos, t.y);
    auto printPoint = [&](TDataExpr* p) {
        t.Print(t.b.New<TRecordExpr>(NullPos, p, t.x));
        t.Print(t.b.New<TRecordExpr>(NullPos, p, t.y));
    };
    t.b.Add(t.New(o, t.child.get()));
    t.Assign(posX, t.Int(5));
    // Y starts at the default 0, so adding -2 leaves -2.
    t.b.Add(t.b.New<TIncIntVarWithConstExpr>(NullPos, posY, t.Int(-2), -2));
    // Copies both cells. Resetting the field right after it shows that g is a copy: the field
    // prints 0 and 0 while g still prints 5 and -2.
    t.b.Add(t.b.New<TAssignDataExpr>(NullPos, g, pos));
    t.b.Add(t.b.New<TInitDataExpr>(NullPos, pos));
    printPoint(pos);
    printPoint(g);
    // Assigning nil to a record puts its members back to their defaults, here from 5 and -2 to 0
    // and 0.
    t.b.Add(t.b.New<TAssignNilAsResetExpr>(NullPos, g, t.b.New<TConstNilExpr>(NullPos, t.point.get())));
    printPoint(g);
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(ProgramBuilder::Output(*run), "0\r\n0\r\n5\r\n-2\r\n0\r\n0\r\n");
}

// Resetting restores declared initial values, not just empty cells, in records as in objects.
TEST(ObjectsAndRecords, ResetWritesInitialValuesAndDefaults) {
    Types t;
    auto labelled = makeRef<TRecordSymbol>(u"TLabelled");
    // The declared initial value "none" differs from the empty string, so the test can tell a
    // reset to it from a plain clearing.
    TFieldSymbol* text = Types::field(*labelled, u"Text", t.b.String.get(), Variant(u"none"));
    TFieldSymbol* at = Types::field(*labelled, u"At", t.point.get());
    auto* v = t.b.New<TVarExpr>(NullPos, t.b.Var(u"v", labelled.get()));
    auto* vText = t.b.New<TRecordVarExpr>(NullPos, v, text);
    // One node reaches the nested v.At.Y because the offsets are added up beforehand: At begins at
    // cell 1 and Y is its second cell, which gives cell 2 of v.
    auto* vAtY = t.b.New<TRecordVarExpr>(NullPos, v, t.y, at->CellOffset + t.y->CellOffset);
    t.Assign(vText, t.Str(u"changed"));
    t.Assign(vAtY, t.Int(9));
    t.Print(vText);
    t.Print(vAtY);
    // Text returns to its declared "none", and the nested Y, which has no initial value, to 0.
    t.b.Add(t.b.New<TInitDataExpr>(NullPos, v));
    t.Print(vText);
    t.Print(vAtY);
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(ProgramBuilder::Output(*run), "changed\r\n9\r\nnone\r\n0\r\n");
}

TEST(ObjectsAndRecords, ClassOfAssignment) {
    Types t;
    std::vector<int64_t> seen;
    // The value of a class reference variable is an integer, so an Integer node can read it.
    auto* ref = t.b.New<TIntVarExpr>(NullPos, t.b.Var(u"c", t.child->MetaType.get()));
    TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
    // Calling this adds an action at the current place in the program. The value is read when the
    // run gets there, so each call records the result of the assignment before it.
    auto record = [&] {
        t.b.Add(t.b.New<TTestActionExpr>(NullPos, [&seen, ref](TcwsExecution& exec, const TTestActionExpr&) {
            seen.push_back(ref->ComputeInt(exec));
        }));
    };
    t.b.Add(t.New(o, t.child.get()));
    // Given an object, the assignment stores the class of that object.
    t.b.Add(t.b.New<TAssignClassOfExpr>(NullPos, ref, o));
    record();
    // Here the right side is already a class reference, and it is stored as it is.
    t.b.Add(t.b.New<TAssignClassOfExpr>(NullPos, ref, t.Int(ClassReference(t.base.get()))));
    record();
    t.b.Add(t.b.New<TAssignClassOfExpr>(NullPos, ref, t.b.New<TConstNilExpr>(NullPos, t.child.get())));
    record();
    // Fills the variable again, so that the second zero can only come from the nil assignment that
    // follows.
    t.b.Add(t.b.New<TAssignClassOfExpr>(NullPos, ref, o));
    t.b.Add(t.b.New<TAssignNilClassToVarExpr>(NullPos, ref, t.b.New<TConstNilExpr>(NullPos, t.child.get())));
    record();
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(seen, (std::vector<int64_t>{ClassReference(t.child.get()), ClassReference(t.base.get()), 0, 0}));
    // The stored integer converts back to the very class symbol it was made from.
    EXPECT_EQ(ClassFromReference(seen[0]), t.child.get());
}

// An anonymous record (a := 5; p := g; z: Integer = 9; s: String) built into a frame temporary.
TEST(ObjectsAndRecords, DynamicRecordFillsItsTemporaryFromTheInitializers) {
    Types t;
    auto anonymous = makeRef<TRecordSymbol>(u"");
    auto* g = t.b.New<TVarExpr>(NullPos, t.b.Var(u"g", t.point.get()));
    // The field gets an expression to be evaluated when the record is built, whereas z gets a
    // constant through InitialValue and s gets neither.
    auto withInit = [&](const char16_t* name, TTypeSymbol* type, TExprBase* init) {
        auto symbol = makeRef<TFieldSymbol>(name, type);
        symbol->InitialExpr = init;
        anonymous->AdoptField(symbol);
        return symbol.get();
    };
    TFieldSymbol* a = withInit(u"a", t.b.Integer.get(), t.Int(5));
    TFieldSymbol* p = withInit(u"p", t.point.get(), g);
    TFieldSymbol* z = Types::field(*anonymous, u"z", t.b.Integer.get(), Variant(int64_t(9)));
    TFieldSymbol* s = Types::field(*anonymous, u"s", t.b.String.get());
    // Reserves cells for the whole record. The node receives only their offset and builds its
    // value there.
    TScriptDataSymbol* temp = t.b.Var(u"temp", anonymous.get());
    auto* value = t.b.New<TDynamicRecordExpr>(NullPos, anonymous.get(), temp->FrameOffset);
    // Only a and p have initializer expressions, so there are two children, with g as the second.
    // An index past them gives null.
    EXPECT_EQ(value->ChildCount(), 2u);
    EXPECT_EQ(value->ChildAt(1), g);
    EXPECT_EQ(value->ChildAt(2), nullptr);

    auto* v = t.b.New<TVarExpr>(NullPos, t.b.Var(u"v", anonymous.get()));
    t.b.Add(t.b.New<TInitDataExpr>(NullPos, g));
    t.Assign(t.b.New<TRecordVarExpr>(NullPos, g, t.y), t.Int(-4));
    // Puts old text in the target, so that the empty last line proves that a member without an
    // initializer is overwritten as well.
    t.Assign(t.b.New<TRecordVarExpr>(NullPos, v, s), t.Str(u"stale"));
    // The cells of the value are a at 0, p at 1 and 2, z at 3 and s at 4, and all five are copied
    // to v.
    t.b.Add(t.b.New<TAssignDataExpr>(NullPos, v, value));
    // For p the member printed is Y, at p's offset plus one, which must show the -4 taken from g.
    for (auto [member, offset] : {std::pair{a, a->CellOffset}, {p, p->CellOffset + t.y->CellOffset},
                                  {z, z->CellOffset}, {s, s->CellOffset}})
        t.Print(t.b.New<TRecordVarExpr>(NullPos, v, member, offset));
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(ProgramBuilder::Output(*run), "5\r\n-4\r\n9\r\n\r\n");
}

// Whether a node can be stored to depends on its field symbol, on the write mode given to the node
// and on what the record belongs to. An explicit mode overrides the symbol in both directions, and
// a member of a constant stays closed although X itself is writable.
TEST(ObjectsAndRecords, WhatCanBeStored) {
    Types t;
    TFieldSymbol* fixed = t.baseTag;
    fixed->ReadOnly = true;
    TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
    auto* g = t.b.New<TVarExpr>(NullPos, t.b.Var(u"g", t.point.get()));
    auto pointData = makeRef<TDataContext>(2);
    auto* constant = t.b.New<TConstExpr>(NullPos, t.point.get(), *pointData);
    // A separate symbol at the same cell as X, because marking X itself as read-only would change
    // the other rows that use it.
    auto readOnlyX = makeRef<TFieldSymbol>(u"X", t.b.Integer.get());
    readOnlyX->ReadOnly = true;
    readOnlyX->CellOffset = t.x->CellOffset;

    struct Case {
        const char* title;
        TDataExpr* node;
        bool canStore;
    };
    const Case cases[] = {
        {"field as declared", t.b.New<TFieldExpr>(NullPos, o, t.count), true},
        {"read-only field as declared", t.b.New<TFieldExpr>(NullPos, o, fixed), false},
        {"read-only field opened for writing", t.b.New<TFieldExpr>(NullPos, o, fixed, TFieldWriteMode::fwmWritable), true},
        {"field closed for writing", t.b.New<TFieldVarExpr>(NullPos, o, t.count, TFieldWriteMode::fwmReadOnly), false},
        {"member of a variable", t.b.New<TRecordVarExpr>(NullPos, g, t.x), true},
        {"read-only member of a variable", t.b.New<TRecordExpr>(NullPos, g, readOnlyX.get()), false},
        {"member of a constant", t.b.New<TRecordExpr>(NullPos, constant, t.x), false},
        {"member of a member of an object", t.b.New<TRecordExpr>(NullPos, t.b.New<TFieldExpr>(NullPos, o, t.pos), t.y), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.node->CanStore(), c.canStore) << c.title;

    // A member of a constant record is known before the run and can be folded; the same member of
    // a variable cannot.
    EXPECT_TRUE(t.b.New<TRecordExpr>(NullPos, constant, t.x)->IsFoldable());
    EXPECT_FALSE(t.b.New<TRecordExpr>(NullPos, g, t.x)->IsFoldable());
}

TEST(ObjectsAndRecords, FieldsDenoteTheSameDataOnlyForTheSameFieldOfTheSameObjectNode) {
    Types t;
    TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
    // A second node on the same symbol, so the comparison has to look at the variable and not at
    // the node's address.
    TObjectVarExpr* sameO = t.b.New<TObjectVarExpr>(NullPos, o->Symbol);
    TObjectVarExpr* other = t.ObjectVar(u"other", t.child.get());
    auto* count = t.b.New<TFieldExpr>(NullPos, o, t.count);
    struct Case {
        const char* title;
        TDataExpr* node;
        bool same;
    };
    const Case cases[] = {
        {"same field through another node of the same variable", t.b.New<TFieldExpr>(NullPos, sameO, t.count), true},
        {"another field", t.b.New<TFieldExpr>(NullPos, o, t.name), false},
        {"another variable", t.b.New<TFieldExpr>(NullPos, other, t.count), false},
        {"another node class", t.b.New<TFieldVarExpr>(NullPos, o, t.count), false},
        {"an object that is no data", t.b.New<TFieldExpr>(NullPos, t.b.New<TTestNewObjectExpr>(t.child.get()), t.count), false},
    };
    // Asked in both directions, since the answer must not depend on which of the two nodes is
    // asked.
    for (const Case& c : cases) {
        EXPECT_EQ(count->DenotesSame(c.node), c.same) << c.title;
        EXPECT_EQ(c.node->DenotesSame(count), c.same) << c.title;
    }
}

// Three objects are live once they are created and two after gone is set to nil. The other two
// refer to each other, so it is the end of the run that brings the count to zero.
TEST(ObjectsAndRecords, ObjectsMadeInARunAreLiveUntilReleasedOrTheRunEnds) {
    Types t;
    TObjectVarExpr* a = t.ObjectVar(u"a", t.child.get());
    TObjectVarExpr* b = t.ObjectVar(u"b", t.child.get());
    TObjectVarExpr* gone = t.ObjectVar(u"gone", t.child.get());
    t.b.Add(t.New(a, t.child.get()));
    t.b.Add(t.New(b, t.child.get()));
    t.b.Add(t.New(gone, t.child.get()));
    // a and b refer to each other, which no reference count undoes; gone is released during the run.
    t.Assign(t.b.New<TFieldVarExpr>(NullPos, a, t.next), b);
    t.Assign(t.b.New<TFieldVarExpr>(NullPos, b, t.next), a);
    std::vector<int64_t> counts;
    // Declared outside the program so that it still holds a's object after the run, when its
    // cleared state is examined.
    Ref<IScriptObj> kept;
    auto observe = [&](TcwsExecution& exec, const TTestActionExpr&) { counts.push_back(exec.LiveObjectCount()); };
    t.b.Add(t.b.New<TTestActionExpr>(NullPos, observe));
    // This removes the only reference to the third object, so it is released at once and the next
    // observation counts one less.
    t.b.Add(t.b.New<TAssignNilToVarExpr>(NullPos, gone, t.b.New<TConstNilExpr>(NullPos, t.child.get())));
    t.b.Add(t.b.New<TTestActionExpr>(NullPos, observe));
    // The reference is taken after both counts, at the very end of the program.
    t.b.Add(t.b.New<TTestActionExpr>(NullPos, [&](TcwsExecution& exec, const TTestActionExpr&) { kept = a->ComputeObject(exec); }));
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "");
    EXPECT_EQ(counts, (std::vector<int64_t>{3, 2}));
    EXPECT_EQ(run->ExecutionInstance().LiveObjectCount(), 0);
    // The end of the run cleared the survivors: the cycle is broken and the class forgotten.
    ASSERT_TRUE(kept);
    // The object outlives the run as memory only: it no longer has a class, so its cells are read
    // by offset below and not by name.
    EXPECT_EQ(kept->ObjectClass(), nullptr);
    EXPECT_TRUE(kept->IsNilOrEmpty(t.next->CellOffset));
}

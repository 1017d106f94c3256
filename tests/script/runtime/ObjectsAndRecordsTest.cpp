#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramBuilder.h"
#include "cwsAssignExprs.h"
#include "cwsClassSymbols.h"
#include "cwsCompilerContext.h"
#include "cwsFieldExprs.h"
#include "cwsFuncExprs.h"
#include "cwsFuncSymbols.h"
#include "cwsObjectAssignExprs.h"
#include "cwsOperatorExprs.h"
#include "cwsRecordExprs.h"
#include "cwsRecordSymbols.h"
#include "cwsScriptObjects.h"

using namespace cws;
using namespace cws::testing;

namespace {

// What a constructor call will do: a new instance of the node's class.
class TTestNewObjectExpr final : public TTypedExpr {
public:
    explicit TTestNewObjectExpr(TClassSymbol* objectClass) : TTypedExpr(objectClass) {}
    Variant ComputeVariant(TcwsExecution&) override {
        Ref<TScriptObjInstance> object = makeRef<TScriptObjInstance>(static_cast<TClassSymbol*>(Typ));
        return Variant(static_cast<IInterface*>(static_cast<IScriptObj*>(object.get())));
    }
    std::u16string_view ClassName() const noexcept override { return u"TTestNewObjectExpr"; }
};

// A value computed by a callback, for right sides with side effects.
class TTestValueExpr final : public TTypedExpr {
public:
    using Compute = std::function<Variant(TcwsExecution&)>;
    TTestValueExpr(TTypeSymbol* type, Compute compute) : TTypedExpr(type), Do(std::move(compute)) {}
    Variant ComputeVariant(TcwsExecution& exec) override { return Do(exec); }
    std::u16string_view ClassName() const noexcept override { return u"TTestValueExpr"; }
    Compute Do;
};

Ref<IDataContext> constantCell(const Variant& value) {
    auto data = makeRef<TDataContext>(1);
    data->WriteVariant(0, value);
    return Ref<IDataContext>(data.get());
}

// type TPoint = record X, Y: Integer; end;
//      TBase = class Name: String := 'base'; Tag: Integer; end;
//      TChild = class (TBase) Count: Integer; Pos: TPoint; Next: TBase; Tag: String; Title: String; end;
struct Types {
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
        child->SetParent(*base);
        count = field(*child, u"Count", b.Integer.get());
        pos = field(*child, u"Pos", point.get());
        next = field(*child, u"Next", base.get());
        childTag = field(*child, u"Tag", b.String.get());
        title = field(*child, u"Title", b.String.get());
    }

    static TFieldSymbol* field(TCompositeTypeSymbol& owner, const char16_t* fieldName, TTypeSymbol* type,
                               const Variant& initial = Variant()) {
        auto symbol = makeRef<TFieldSymbol>(fieldName, type);
        if (!initial.isEmpty()) symbol->InitialValue = constantCell(initial);
        owner.AdoptField(symbol);
        return symbol.get();
    }

    TObjectVarExpr* ObjectVar(const char16_t* varName, TClassSymbol* type) {
        return b.New<TObjectVarExpr>(NullPos, b.Var(varName, type));
    }
    TExprBase* New(TObjectVarExpr* target, TClassSymbol* type) {
        return b.New<TAssignExpr>(NullPos, target, b.New<TTestNewObjectExpr>(type));
    }
    TConstIntExpr* Int(int64_t v) { return b.New<TConstIntExpr>(NullPos, b.Integer.get(), v); }
    TConstStringExpr* Str(const char16_t* v) { return b.New<TConstStringExpr>(NullPos, b.String.get(), v); }
    void Print(TExprBase* e) { b.Add(b.New<TTestPrintExpr>(NullPos, e)); }
    void Assign(TDataExpr* left, TTypedExpr* right) { b.Add(b.New<TAssignExpr>(NullPos, left, right)); }
    TExprBase* Simplified(TExprBase* e) {
        TcwsCompilerContext context(*b.Program, b.Program->Arena(), b.Program->CompileMessages());
        return e->Simplify(context);
    }
};

} // namespace

TEST(ObjectsAndRecords, NewObjectLaysOutInheritedFieldsFirstWithTheirDefaults) {
    Types t;
    EXPECT_EQ(t.child->DataSize, 2 + 1 + 2 + 1 + 1 + 1);
    EXPECT_EQ(t.count->CellOffset, 2);
    EXPECT_EQ(t.pos->CellOffset, 3);

    auto object = makeRef<TScriptObjInstance>(t.child.get());
    EXPECT_EQ(object->ObjectClass(), t.child.get());
    EXPECT_EQ(object->ReadString(t.name->CellOffset).toUtf8(), "base");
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
    object->WriteInteger(t.baseTag->CellOffset, 7);
    object->WriteString(t.childTag->CellOffset, u"own");
    // TChild.Tag hides TBase.Tag; names are case-insensitive.
    EXPECT_EQ(object->FieldText(u"tag").toUtf8(), "own");
    EXPECT_EQ(object->FieldText(u"NAME").toUtf8(), "base");
    EXPECT_EQ(object->FieldInt(u"Count"), 0);
    EXPECT_FALSE(object->FieldBool(u"Count"));
    EXPECT_EQ(object->FieldFloat(u"Count"), 0.0);
    EXPECT_EQ(object->FieldDynArray(u"Next"), nullptr);
    try {
        object->FieldInt(u"Missing");
        FAIL() << "a missing field must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().toUtf8(), "Field \"Missing\" not found in class \"TChild\"");
    }
}

TEST(ObjectsAndRecords, HostObjectAndDestroyedMark) {
    Types t;
    struct THostThing final : THostObject {};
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
    for (bool throughVariable : {false, true}) {
        SCOPED_TRACE(throughVariable ? "TFieldVarExpr" : "TFieldExpr");
        Types t;
        TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
        auto fieldOf = [&](TFieldSymbol* f) -> TFieldExpr* {
            if (throughVariable) return t.b.New<TFieldVarExpr>(NullPos, o, f);
            return t.b.New<TFieldExpr>(NullPos, o, f);
        };
        t.b.Add(t.New(o, t.child.get()));
        t.Assign(fieldOf(t.count), t.Int(41));
        t.b.Add(t.b.New<TIncIntVarWithConstExpr>(NullPos, fieldOf(t.count), t.Int(1), 1));
        t.b.Add(t.Simplified(t.b.New<TPlusAssignStrExpr>(NullPos, fieldOf(t.name), t.Str(u"!"))));
        t.Print(fieldOf(t.count));
        t.Print(fieldOf(t.name));
        t.Print(o);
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

struct NilCase {
    const char* title;
    // Prepares o (a TChild variable) before the failing statement at line 5.
    std::function<void(Types&, TObjectVarExpr*)> prepare;
    // The failing statement; the field node stands at line 5, column 3.
    std::function<TExprBase*(Types&, TObjectVarExpr*, const TScriptPos&)> access;
    const char* message;
};

} // namespace

TEST(ObjectsAndRecords, FieldAccessRequiresALiveObject) {
    auto leaveNil = [](Types&, TObjectVarExpr*) {};
    auto destroy = [](Types& t, TObjectVarExpr* o) {
        t.b.Add(t.New(o, t.child.get()));
        t.b.Add(t.b.New<TTestActionExpr>(NullPos, [o](TcwsExecution& exec, const TTestActionExpr&) {
            o->ComputeObject(exec)->MarkDestroyed(true);
        }));
    };
    auto read = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
        return t.b.New<TTestPrintExpr>(NullPos, t.b.New<TFieldExpr>(at, o, t.count));
    };
    auto write = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
        return t.b.New<TAssignExpr>(NullPos, t.b.New<TFieldVarExpr>(at, o, t.count), t.Int(1));
    };
    auto append = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
        return t.b.New<TAppendStringFieldExpr>(NullPos, t.b.New<TFieldExpr>(at, o, t.title), t.Str(u"x"));
    };
    // o.Next.Count, with o live and its Next nil.
    auto nested = [](Types& t, TObjectVarExpr* o, const TScriptPos& at) -> TExprBase* {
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
        t.b.Add(t.b.New<TAssignNilToVarExpr>(NullPos, o, t.b.New<TConstNilExpr>(NullPos, t.child.get())));
        c.prepare(t, o);
        t.b.Add(c.access(t, o, t.b.At(5, 3)));
        t.Print(t.Str(u"not reached"));
        auto run = t.b.Run();
        EXPECT_EQ(ProgramBuilder::Messages(*run), std::string("Runtime Error: ") + c.message + " [line: 5, column: 3]\r\n");
        EXPECT_EQ(ProgramBuilder::Output(*run), "");
    }
}

TEST(ObjectsAndRecords, AppendChecksTheObjectBeforeAndAfterTheRightSide) {
    Types t;
    TObjectVarExpr* o = t.ObjectVar(u"o", t.child.get());
    t.b.Add(t.New(o, t.child.get()));
    // The right side destroys the object it is about to be appended to.
    auto* text = t.b.New<TTestValueExpr>(t.b.String.get(), [o](TcwsExecution& exec) {
        o->ComputeObject(exec)->MarkDestroyed(true);
        return Variant(u"x");
    });
    t.b.Add(t.b.New<TAppendStringFieldExpr>(NullPos, t.b.New<TFieldExpr>(t.b.At(3, 3), o, t.title), text));
    auto run = t.b.Run();
    EXPECT_EQ(ProgramBuilder::Messages(*run), "Runtime Error: Object already destroyed [line: 3, column: 3]\r\n");
}

/*
 * Turns what a script does with objects and class references into expression nodes: member access,
 * method calls, object creation, inherited calls and the object operators. A method found by name
 * passes through objectMethodCall, which picks out the root class's own members, then
 * methodCallForm, which settles the dispatch, then makeMethodCall and buildMethodCall, which read
 * and check the arguments. Nodes come from the program's arena and are handed around as plain
 * pointers. ReportError lets compilation go on with a usable node, while the code after a
 * ReportAbort relies on it not returning.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsFieldExprs.h"
#include "script/runtime/cwsFuncPtrExprs.h"
#include "script/runtime/cwsMethodExprs.h"
#include "script/runtime/cwsObjectOpExprs.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsClassSymbols.h"
#include "script/symbols/cwsInterfaceSymbols.h"
#include "script/symbols/cwsMemberSymbols.h"
#include "script/symbols/cwsMethodSymbols.h"
#include "script/symbols/cwsOperatorSymbols.h"
#include "script/symbols/cwsSymbolTable.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

#include <typeinfo>

namespace cws {

namespace {

// Null, an untyped node and a type that isn't a class all answer null, so callers use the result
// both as the test and as the class.
TClassSymbol* classOfValue(const TTypedExpr* node) {
    return dynamic_cast<TClassSymbol*>(node && node->Typ ? node->Typ->ResolvedType() : nullptr);
}

// Two steps: the node's type must be a metaclass, and the type that metaclass refers to must be a
// class. Either failing answers null.
TClassSymbol* classOfReference(const TTypedExpr* node) {
    auto* meta = dynamic_cast<TClassOfSymbol*>(node && node->Typ ? node->Typ->ResolvedType() : nullptr);
    return meta ? dynamic_cast<TClassSymbol*>(meta->TypeRef ? meta->TypeRef->ResolvedType() : nullptr) : nullptr;
}

bool isNil(const TTypedExpr* node) { return node && node->Typ && dynamic_cast<TNilSymbol*>(node->Typ->ResolvedType()); }

// Members of the root class that the engine evaluates itself.
enum class TRootMethod { rmNone, rmFree, rmClassName, rmClassType, rmClassParent };

TRootMethod rootMethodOf(const TMethodSymbol& method, const TSymbolTable& system) {
    // The owner is compared as well as the name, so a method called Free that a descendant class
    // declares has another owner and is compiled as an ordinary call.
    if (!method.Owner || system.LookupOwn(u"TObject") != method.Owner) return TRootMethod::rmNone;
    if (sameNames(method.Name.view(), u"Free")) return TRootMethod::rmFree;
    if (sameNames(method.Name.view(), u"ClassName")) return TRootMethod::rmClassName;
    if (sameNames(method.Name.view(), u"ClassType")) return TRootMethod::rmClassType;
    if (sameNames(method.Name.view(), u"ClassParent")) return TRootMethod::rmClassParent;
    return TRootMethod::rmNone;
}

} // namespace

TClassSymbol* TcwsCompiler::classReferenced(const TTypedExpr* node) const { return classOfReference(node); }

// The class as a value: its reference, typed with its metaclass.
TTypedExpr* TcwsCompiler::classReference(const TScriptPos& pos, TClassSymbol& cls) {
    // Reported without stopping: the reference is still made, so the expression around it can be
    // compiled and checked.
    if (cls.AwaitsDefinition()) msgs().ReportErrorFmt(pos, u"Class \"%s\" isn't defined completely", {Variant(cls.Name)});
    // The class travels in the node's type as well as in its value. classOfReference recovers it
    // from the metaclass, and methodCallForm takes a TConstIntExpr to mean that the class is fixed
    // at compile time.
    return s_->Program->Arena().New<TConstIntExpr>(pos, cls.MetaType.get(), ClassReference(&cls));
}

// A member of the class, as seen from the code being compiled; a hidden one is reported and used.
TSymbol* TcwsCompiler::lookupClassMember(TClassSymbol& cls, const UnicodeString& name, const TScriptPos& pos) {
    // Outside a method there is no scope type, and the lookup gets null as its viewpoint.
    const TTypeSymbol* scopeType = nullptr;
    if (auto* method = dynamic_cast<TMethodSymbol*>(s_->CurrentRoutine)) scopeType = method->Owner;
    if (TSymbol* member = cls.Members()->LookupFrom(name.view(), scopeType)) return member;
    // The second lookup runs only when the first found nothing. It separates a member that exists
    // but is hidden, which gets its own message, from a name that isn't there at all, which
    // answers null and is left to the caller.
    TSymbol* hidden = cls.Members()->LookupScoped(name.view(), TcwsVisibility::cvMagic);
    if (hidden) msgs().ReportErrorFmt(pos, u"Member symbol \"%s\" is not visible from this scope", {Variant(name)});
    return hidden;
}

// value.Name on an object (classSide false) or a class reference (classSide true).
TTypedExpr* TcwsCompiler::compileObjectMember(TTypedExpr* node, TClassSymbol& cls, bool classSide,
                                              const UnicodeString& name, const TScriptPos& pos, bool forWrite) {
    // The member may be null. Each cast below then fails too, and control reaches the aborts at
    // the end.
    TSymbol* member = lookupClassMember(cls, name, pos);
    if (auto* property = dynamic_cast<TPropertySymbol*>(member)) return compilePropertyAccess(pos, node, *property, classSide, forWrite, false);
    if (auto* method = dynamic_cast<TMethodSymbol*>(member)) {
        // The expected type is taken and cleared in one step, whether or not the test succeeds, so
        // it can't leak into the arguments compiled later. The method becomes a value instead of a
        // call only if it fits that type itself, no dot follows, it isn't a constructor and, on a
        // class reference, it is a class method.
        if (TTypeSymbol* expected = std::exchange(s_->SuffixExpected, nullptr);
            expected && !tok().Peek(ttDOT) && routineValueFor(method, expected) == method &&
            (!classSide || method->IsClassMethod()) && method->Kind != TRoutineKind::rkConstructor)
            return s_->Program->Arena().New<TMethodRefExpr>(pos, method, node, classSide);
        return objectMethodCall(pos, *method, node, classSide);
    }
    if (auto* field = dynamic_cast<TFieldSymbol*>(member)) {
        // A class reference has no instance cells to read. The error value keeps the field's type
        // so that the surrounding expression still has one to check against.
        if (classSide) {
            msgs().ReportError(pos, u"Object reference needed to read/write an object field");
            return errorValue(pos, field->TypeRef);
        }
        return objectField(pos, node, field);
    }
    if (auto* constant = dynamic_cast<TConstSymbol*>(member)) {
        // A constant of one cell is copied into a constant node by value; a larger one, such as an
        // array of three cells, is used through its own cells.
        if (constant->CellCount == 1) return makeConstant(pos, constant->TypeRef, constant->ValueCells->ReadVariant(0));
        return s_->Program->Arena().New<TConstExpr>(pos, constant->TypeRef, *constant->ValueCells);
    }
    // A class variable belongs to no instance, so its node is built without the base expression.
    if (auto* variable = dynamic_cast<TClassVarSymbol*>(member)) return makeVariableNode(pos, variable);
    // A nested type is reachable through a class reference only, and only when it is a class;
    // other nested types go on to the abort.
    if (auto* type = dynamic_cast<TTypeSymbol*>(member); type && classSide) {
        if (auto* nested = dynamic_cast<TClassSymbol*>(type->ResolvedType())) return classReference(pos, *nested);
    }
    if (classSide) msgs().ReportAbort(pos, u"Class method or constructor expected");
    msgs().ReportAbortFmt(pos, u"There is no accessible member with name \"%s\" for type %s", {Variant(name), Variant(typeName(node->Typ))});
}

// obj[i]: the default property of the class or of an ancestor.
TTypedExpr* TcwsCompiler::compileDefaultPropertyIndex(TTypedExpr* node, const TScriptPos& pos, bool forWrite) {
    TClassSymbol* cls = classOfValue(node);
    // The walk starts at the object's own class, so a descendant's default property hides an
    // ancestor's. The last argument says that the opening bracket is already taken. With no class
    // the loop doesn't run and the message carries an empty name.
    for (TClassSymbol* c = cls; c; c = c->Parent())
        if (TPropertySymbol* property = c->DefaultIndexedProperty) return compilePropertyAccess(pos, node, *property, false, forWrite, true);
    msgs().ReportAbortFmt(pos, u"Class \"%s\" has no default property", {Variant(cls ? cls->Name : UnicodeString())});
}

// Used for properties backed by a field, where the base may be an object or a record. Objects are
// tried first, and a base that is neither is reported and answered with a value of the field's
// type.
TTypedExpr* TcwsCompiler::memberField(const TScriptPos& pos, TTypedExpr* base, TFieldSymbol* field) {
    if (classOfValue(base)) return objectField(pos, base, field);
    if (auto* data = dynamic_cast<TDataExpr*>(base)) return recordMember(pos, data, field);
    msgs().ReportError(pos, u"Object reference needed to read/write an object field");
    return errorValue(pos, field->TypeRef);
}

TTypedExpr* TcwsCompiler::objectField(const TScriptPos& pos, TTypedExpr* object, TFieldSymbol* field) {
    TNodeArena& arena = s_->Program->Arena();
    // A read-only field is written by the methods of the class that declares it.
    auto* method = dynamic_cast<TMethodSymbol*>(s_->CurrentRoutine);
    // The owners must be the same class: a method of a descendant gets fwmAsField, as does code
    // outside methods.
    const TFieldWriteMode mode = method && method->Owner == field->Owner ? TFieldWriteMode::fwmWritable : TFieldWriteMode::fwmAsField;
    // The exact type is compared, so a node class derived from TObjectVarExpr takes the general
    // path below. The static_cast depends on this test.
    if (typeid(*object) == typeid(TObjectVarExpr)) return arena.New<TFieldVarExpr>(pos, static_cast<TObjectVarExpr*>(object), field, mode);
    return arena.New<TFieldExpr>(pos, object, field, mode);
}

// A method called on an object or a class reference: the call form follows from the method's
// kind and whether it is virtual; the root class's own members are evaluated directly.
TTypedExpr* TcwsCompiler::objectMethodCall(const TScriptPos& pos, TMethodSymbol& method, TTypedExpr* base, bool classSide) {
    State& s = *s_;
    TNodeArena& arena = s.Program->Arena();
    // Must be settled before any argument is read, because the root members have nodes of their
    // own and never reach makeMethodCall.
    const TRootMethod root = rootMethodOf(method, s.Config->SystemSymbols().Table());
    switch (root) {
    case TRootMethod::rmFree:
        if (classSide) msgs().ReportAbort(pos, u"Class method or constructor expected");
        // Empty parentheses are optional: Free and Free() give the same node, and anything between
        // the parentheses aborts.
        if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
        return arena.New<TFreeObjectExpr>(pos, base);
    case TRootMethod::rmClassName:
    case TRootMethod::rmClassType:
    case TRootMethod::rmClassParent: {
        if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
        const TClassInfoKind kind = root == TRootMethod::rmClassName ? TClassInfoKind::ciClassName
                                    : root == TRootMethod::rmClassType ? TClassInfoKind::ciClassType
                                                                          : TClassInfoKind::ciClassParent;
        // The last argument tells the node whether the base is an object or already a class
        // reference.
        return arena.New<TClassInfoExpr>(pos, method.ResultType(), kind, base, !classSide);
    }
    case TRootMethod::rmNone: break;
    }
    return makeMethodCall(pos, method, methodCallForm(pos, method, base, classSide), base);
}

// How a call of the method finds Self and the routine.
TMethodCallForm TcwsCompiler::methodCallForm(const TScriptPos& pos, const TMethodSymbol& method, TTypedExpr* base, bool classSide) {
    const bool isVirtual = method.HasAttribute(TMethodAttribute::maVirtual);
    TMethodCallForm form = TMethodCallForm::mcStatic;
    // Tested before the method's kind, so a method owned by an interface gets this form whatever
    // its other attributes are.
    if (dynamic_cast<TInterfaceSymbol*>(method.Owner)) return TMethodCallForm::mcInterface;
    if (method.Kind == TRoutineKind::rkConstructor) {
        // On a class reference the constructor makes a new object, by virtual lookup if it is
        // virtual. On an existing object it gets mcConstructorOnObject even when it is virtual.
        form = classSide ? (isVirtual ? TMethodCallForm::mcConstructorVirtual : TMethodCallForm::mcConstructorStatic)
                         : TMethodCallForm::mcConstructorOnObject;
        if (classSide) {
            if (TClassSymbol* cls = classOfReference(base); cls && cls->IsStatic())
                msgs().ReportErrorFmt(pos, u"Class \"%s\" is static, instantiation not allowed", {Variant(cls->Name)});
            // Only a class named directly is checked for being abstract. When the reference comes
            // from a variable, the class it will hold isn't known here.
            auto* constant = dynamic_cast<TConstIntExpr*>(base);
            TClassSymbol* cls = classOfReference(base);
            // Whether the class stays abstract is known once its descendants' overrides are in.
            if (constant && cls && cls->IsAbstract())
                msgs().ReportAbstractClassConstruction(pos, u"Trying to create an instance of an abstract class", cls,
                                                       [cls] { return cls->IsAbstract(); });
        }
    } else if (method.IsClassMethod()) {
        // Class methods are accepted on objects and on class references alike, which is why this
        // test stands before the one that rejects the class side.
        form = isVirtual ? TMethodCallForm::mcClassVirtual : TMethodCallForm::mcClassStatic;
    } else if (classSide) {
        // What is left needs an instance, and a class reference can't supply one.
        msgs().ReportAbort(pos, u"Class method or constructor expected");
    } else if (method.Kind == TRoutineKind::rkDestructor) {
        form = isVirtual ? TMethodCallForm::mcDestructorVirtual : TMethodCallForm::mcDestructorStatic;
    } else {
        form = isVirtual ? TMethodCallForm::mcVirtual : TMethodCallForm::mcStatic;
    }
    return form;
}

// Reads the arguments, chooses among the overloads the class and its ancestors declare, and
// makes the call node.
TTypedExpr* TcwsCompiler::makeMethodCall(const TScriptPos& pos, TMethodSymbol& method, TMethodCallForm form, TTypedExpr* base) {
    std::vector<TTypedExpr*> args;
    std::vector<TScriptPos> positions;
    TMethodSymbol* chosen = &method;
    if (!method.IsOverloaded()) {
        // With one possible target, its parameters guide the reading of the arguments.
        readArgumentList(&method, args, positions);
    } else {
        // Overloads are collected from the owner's scope. Only those of the same kind count, so a
        // constructor call can't end in an ordinary method of the same name.
        std::vector<TFuncSymbol*> candidates;
        if (auto* owner = dynamic_cast<TCompositeTypeSymbol*>(method.Owner))
            owner->Members()->EachNamedInScope(method.Name.view(), [&](TSymbol* symbol) {
                if (auto* m = dynamic_cast<TMethodSymbol*>(symbol); m && m->Kind == method.Kind) candidates.push_back(m);
                return false;
            });
        // No target is known yet, so the arguments are read without expected types and the choice
        // is made from the types they turn out to have.
        readArgumentList(nullptr, args, positions);
        // The cast holds because only methods were put among the candidates. An owner that isn't
        // composite leaves the list empty, which selectOverload reports as no match.
        chosen = static_cast<TMethodSymbol*>(selectOverload(method.Name, pos, candidates, args));
        // selectOverload has already reported the failure; an empty Variant constant stands in for
        // the call.
        if (!chosen) return makeConstant(pos, s_->Types->TypVariant, Variant());
    }
    warnIfDeprecated(*chosen, pos);
    return buildMethodCall(pos, *chosen, form, base, std::move(args), positions);
}

TTypedExpr* TcwsCompiler::buildMethodCall(const TScriptPos& pos, TMethodSymbol& method, TMethodCallForm form, TTypedExpr* base,
                                          std::vector<TTypedExpr*> args, std::vector<TScriptPos>& positions) {
    auto* node = s_->Program->Arena().New<TMethodExpr>(pos, &method, form, base);
    node->Args = std::move(args);
    // The check works on the arguments held by the node, and PrepareCall follows it, so the call
    // is prepared from arguments that have been checked.
    checkArguments(&method, pos, node->Args, positions);
    node->PrepareCall();
    TTypeSymbol* result = method.ResultType();
    // Constructors that create an object, procedures and results of one cell are answered by the
    // call node itself. A larger result, say a record of three cells, needs storage: a new
    // temporary is paired with the call, and the pair acts as a data expression.
    if (form == TMethodCallForm::mcConstructorStatic || form == TMethodCallForm::mcConstructorVirtual || !result ||
        result->CellCount == 1)
        return node;
    return s_->Program->Arena().New<TCallResultDataExpr>(pos, node, makeVariableNode(pos, newTemporary(result)));
}

// new Class(args), new (classReference)(args), new T[n]: an object made by the class's default
// constructor, or an array.
TTypedExpr* TcwsCompiler::compileNew(const TScriptPos& pos) {
    State& s = *s_;
    TTypedExpr* classRef = nullptr;
    TClassSymbol* cls = nullptr;
    if (tok().Take(ttBLEFT)) {
        // The position is taken before the expression is read, so the error points at its start.
        // At the end of the source there is no token, and the last position is used.
        const TScriptPos at = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        classRef = compileExpression(nullptr);
        cls = classOfReference(classRef);
        if (!cls) msgs().ReportAbort(at, u"Class reference expected");
        if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    } else {
        if (!tok().PeekIdentifier()) msgs().ReportAbort(tok().LastPos(), u"Type expected");
        const UnicodeString name = tok().GetToken()->Str;
        const TScriptPos namePos = tok().GetToken()->Pos;
        TSymbol* symbol = s.Table->LookupScoped(name.view(), TcwsVisibility::cvMagic);
        auto* data = dynamic_cast<TDataSymbol*>(symbol);
        // A variable that holds a class reference is also allowed after new. The name is looked up
        // without being consumed, because readTypeName below has to read it itself; only this
        // branch advances past it.
        if (data && data->TypeRef && dynamic_cast<TClassOfSymbol*>(data->TypeRef->ResolvedType())) {
            tok().Advance();
            classRef = makeValueNode(namePos, data);
            cls = classOfReference(classRef);
        } else {
            TTypeSymbol* type = readTypeName();
            // The bracket is tested before the class is required, so arrays of non-class types
            // such as Integer are accepted.
            if (tok().Peek(ttALEFT)) return compileNewArray(pos, type);
            cls = dynamic_cast<TClassSymbol*>(type->ResolvedType());
            if (!cls) msgs().ReportAbortFmt(pos, u"\"%s\" is not supported for \"%s\"", {Variant(typeName(type)), Variant(UnicodeString(u"new"))});
            classRef = classReference(namePos, *cls);
        }
    }
    if (cls->IsStatic()) msgs().ReportErrorFmt(pos, u"Class \"%s\" is static, instantiation not allowed", {Variant(cls->Name)});
    TMethodSymbol* constructor = cls->DefaultConstructorFor(TcwsVisibility::cvPublic);
    if (!constructor) msgs().ReportAbortFmt(pos, u"Class \"%s\" has no default constructor", {Variant(cls->Name)});
    // The constructor is found through the class known at compile time, but classRef is the base
    // of the call. If the constructor is virtual, the class held in the reference decides which
    // one runs.
    return objectMethodCall(pos, *constructor, classRef, true);
}

// inherited [Name[(args)]]: the ancestor's method called on Self without virtual dispatch.
TTypedExpr* TcwsCompiler::compileInherited(const TScriptPos& pos) {
    auto* method = dynamic_cast<TMethodSymbol*>(s_->CurrentRoutine);
    auto* cls = method ? dynamic_cast<TClassSymbol*>(method->Owner) : nullptr;
    if (!cls) msgs().ReportAbort(pos, u"\"inherited\" only allowed in methods");
    TMethodSymbol* target = nullptr;
    // Without an identifier after it, inherited means the method that the current one overrides,
    // called with the current method's own arguments.
    const bool bare = !tok().PeekIdentifier();
    if (bare) {
        target = method->ParentMethod;
        if (!target || !method->HasAttribute(TMethodAttribute::maOverride)) msgs().ReportAbort(pos, u"Name expected after \"inherited\"");
    } else {
        const UnicodeString name = tok().GetToken()->Str;
        tok().Advance();
        // The search begins at the ancestor, so the current class's own version is never the one
        // found by this lookup.
        TCompositeTypeSymbol* ancestor = cls->Ancestor();
        TSymbol* member = ancestor ? ancestor->Members()->LookupScoped(name.view(), TcwsVisibility::cvProtected) : nullptr;
        if (!member) msgs().ReportAbortFmt(pos, u"Method \"%s\" not found in ancestor class", {Variant(name)});
        target = dynamic_cast<TMethodSymbol*>(member);
        if (!target) msgs().ReportAbort(pos, u"Name expected after \"inherited\"");
    }
    if (target->HasAttribute(TMethodAttribute::maAbstract)) msgs().ReportError(pos, u"Trying to call an abstract method");
    TDataExpr* self = selfNode(pos);
    const bool classSide = method->IsClassMethod();
    // The target's virtual attribute is deliberately left out of this choice. A virtual form would
    // dispatch on Self and come back to the overriding method, which would then call itself
    // without end.
    TMethodCallForm form = TMethodCallForm::mcStatic;
    // Self already exists, so the ancestor's constructor runs on it instead of creating a second
    // object.
    if (target->Kind == TRoutineKind::rkConstructor) form = TMethodCallForm::mcConstructorOnObject;
    else if (target->Kind == TRoutineKind::rkDestructor) form = TMethodCallForm::mcDestructorStatic;
    else if (target->IsClassMethod()) form = TMethodCallForm::mcClassStatic;
    // Inside a class method Self is a class reference, so an instance method of the ancestor has
    // no object to work on.
    if (classSide && !target->IsClassMethod()) msgs().ReportAbort(pos, u"Class method or constructor expected");
    // Root members are evaluated by the engine through their own nodes, so they take the route
    // that ordinary calls on objects take.
    if (rootMethodOf(*target, s_->Config->SystemSymbols().Table()) != TRootMethod::rmNone)
        return objectMethodCall(pos, *target, self, classSide);
    if (bare) {
        // The current method's own arguments are passed on.
        std::vector<TTypedExpr*> args;
        std::vector<TScriptPos> positions;
        // The shorter parameter list sets the limit: with three parameters here and two in the
        // target, the first two are passed.
        for (size_t i = 0; i < method->ParamCount() && i < target->ParamCount(); ++i) {
            args.push_back(makeValueNode(pos, method->Param(i)));
            positions.push_back(pos);
        }
        return buildMethodCall(pos, *target, form, self, std::move(args), positions);
    }
    // A named call reads its own arguments from the source and may choose among the ancestor's
    // overloads.
    return makeMethodCall(pos, *target, form, self);
}

// The object becomes the base and the other operand the single argument. Null means that the class
// has no such operator for this operand type, and the caller goes on with its other cases.
TTypedExpr* TcwsCompiler::classOperatorCall(const TScriptPos& pos, TTokenType token, TTypedExpr* object, TTypedExpr* operand) {
    TClassSymbol* cls = classOfValue(object);
    TClassOperatorSymbol* op = cls && operand->Typ ? cls->ClassOperatorFor(token, operand->Typ) : nullptr;
    if (!op || !op->UsesRoutine) return nullptr;
    std::vector<TScriptPos> positions{operand->SourcePos()};
    TMethodSymbol& method = *op->UsesRoutine;
    return buildMethodCall(pos, method, methodCallForm(pos, method, object, false), object, {operand}, positions);
}

// =, <>, is and as between objects, class references and nil; null when these operands are
// not such.
TTypedExpr* TcwsCompiler::makeObjectBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right) {
    TNodeArena& arena = s_->Program->Arena();
    TTypeSymbol* boolean = s_->Types->TypBoolean;
    // Interfaces get the first chance; a null answer passes the operands on to the object rules.
    if (TTypedExpr* node = makeInterfaceBinary(op, pos, left, right)) return node;
    // For "x in obj" the object stands on the right, so the operands are swapped: obj is the base
    // and x the argument.
    if (op == ttIN && classOfValue(right))
        if (TTypedExpr* node = classOperatorCall(pos, ttIN, right, left)) return node;
    auto isInterfaceValue = [](const TTypedExpr* node) {
        return !dynamic_cast<const TConstIntExpr*>(node) && node->Typ && dynamic_cast<TInterfaceSymbol*>(node->Typ->ResolvedType());
    };
    // Nil counts both as an object and as a class reference, so it compares with either. An object
    // against a class reference satisfies neither pair and answers null.
    const bool leftObject = classOfValue(left) || isNil(left) || isInterfaceValue(left);
    const bool rightObject = classOfValue(right) || isNil(right) || isInterfaceValue(right);
    const bool leftClass = classOfReference(left) || isNil(left);
    const bool rightClass = classOfReference(right) || isNil(right);
    if (op == ttEQ || op == ttNOT_EQ) {
        if ((leftObject && rightObject) || (leftClass && rightClass))
            return arena.New<TObjCmpExpr>(pos, boolean, left, right, op == ttEQ);
        return nullptr;
    }
    // Unlike the comparisons, this operator always yields a node here, with an error reported
    // first when an operand is wrong. Classes related in either direction pass: testing a TAnimal
    // value against TDog is useful, while two sibling classes can never match.
    if (op == ttIS) {
        if (!classOfValue(left)) msgs().ReportError(left->SourcePos(), u"Object expected");
        else if (!classOfReference(right)) msgs().ReportError(right->SourcePos(), u"Class reference expected");
        else if (TClassSymbol* a = classOfValue(left), *b = classOfReference(right);
                 !ClassIsOrInherits(a, b) && !ClassIsOrInherits(b, a))
            msgs().ReportErrorFmt(pos, u"Incompatible types: \"%s\" and \"%s\"", {Variant(typeName(left->Typ)), Variant(typeName(right->Typ))});
        return arena.New<TIsOpExpr>(pos, boolean, left, right);
    }
    // Casting a class reference gives a class reference, typed with the target's metaclass;
    // casting an object, below, gives an object.
    if (op == ttAS && classOfReference(left) && !isNil(left)) {
        TClassSymbol* target = classOfReference(right);
        if (!target) {
            // The uncast operand is returned after the error, so the caller still gets a typed
            // node.
            msgs().ReportError(right->SourcePos(), u"Class reference expected");
            return left;
        }
        return arena.New<TClassAsClassExpr>(pos, target->MetaType.get(), target, left);
    }
    if (op == ttAS && leftObject) {
        TClassSymbol* target = classOfReference(right);
        if (!target) {
            msgs().ReportError(right->SourcePos(), u"Class reference expected");
            return left;
        }
        return arena.New<TObjAsClassExpr>(pos, target, left);
    }
    // Null without a message: these operands aren't for this method.
    return nullptr;
}

} // namespace cws

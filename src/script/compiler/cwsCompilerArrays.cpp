/*
 * Compiles indexing, members, pseudo-methods, creation and concatenation for dynamic, static, open
 * and associative arrays. Classifiers such as dynamicArrayOf and staticArrayOf decide from a
 * node's resolved type which kind it is, and the index and member compilers dereference that
 * answer, so they must be entered with a node of the matching kind. Indexes and keys go through
 * compileArrayIndexValue, which reads, converts and folds them. The parsers consume tokens up to
 * the closing bracket and return a node from the program's arena, while several return nullptr for
 * an unknown name or a misfit so that the caller can decide. Types created on the way are stored
 * in the program's AnonymousTypes.
 */
#include "script/compiler/cwsCompiler.h"
#include "script/compiler/cwsCompilerState.h"
#include "script/runtime/cwsArrayExprs.h"
#include "script/runtime/cwsAssociativeArrayExprs.h"
#include "script/runtime/cwsDataExprs.h"
#include "script/runtime/cwsDynArrayExprs.h"
#include "script/runtime/cwsFuncPtrExprs.h"
#include "script/runtime/cwsOpenArrayExprs.h"
#include "script/runtime/cwsOperatorExprs.h"
#include "script/symbols/cwsFuncSymbols.h"
#include "script/symbols/cwsBaseTypes.h"
#include "script/symbols/cwsTypeSymbols.h"
#include "script/util/cwsUnicode.h"
#include "script/util/cwsVariant.h"

#include <algorithm>

namespace cws {

namespace {

// One row per method name; compileArrayMember reads the operation, the accepted argument count and
// the kind of result from it. Two names may share an operation, as Add and Push do.
struct TArrayMethodInfo {
    std::u16string_view Name;
    TArrayOperation Operation;
    int MinArgs, MaxArgs;
    // Selects the result type: None leaves it null, Element is the array's element type, and Array
    // is the type of the array expression itself.
    enum TAnswer { None, Element, Integer, Boolean, Array } Answer;
};

// The pseudo-methods compiled so far; Map, Filter, ForEach and Sort with a comparer take routine
// values and come with them.
constexpr TArrayMethodInfo kArrayMethods[] = {
    {u"Add", TArrayOperation::aoAdd, 1, 99, TArrayMethodInfo::Array},
    {u"Push", TArrayOperation::aoAdd, 1, 99, TArrayMethodInfo::Array},
    {u"Pop", TArrayOperation::aoPop, 0, 0, TArrayMethodInfo::Element},
    {u"Peek", TArrayOperation::aoPeek, 0, 0, TArrayMethodInfo::Element},
    {u"Delete", TArrayOperation::aoDelete, 1, 2, TArrayMethodInfo::None},
    {u"Insert", TArrayOperation::aoInsert, 2, 2, TArrayMethodInfo::None},
    {u"SetLength", TArrayOperation::aoSetLength, 1, 1, TArrayMethodInfo::None},
    {u"Clear", TArrayOperation::aoClear, 0, 0, TArrayMethodInfo::None},
    {u"Swap", TArrayOperation::aoSwap, 2, 2, TArrayMethodInfo::Array},
    {u"Move", TArrayOperation::aoMove, 2, 2, TArrayMethodInfo::None},
    {u"Copy", TArrayOperation::aoCopy, 0, 2, TArrayMethodInfo::Array},
    {u"Reverse", TArrayOperation::aoReverse, 0, 0, TArrayMethodInfo::Array},
    {u"Sort", TArrayOperation::aoSort, 0, 0, TArrayMethodInfo::Array},
    {u"IndexOf", TArrayOperation::aoIndexOf, 1, 2, TArrayMethodInfo::Integer},
    {u"Contains", TArrayOperation::aoContains, 1, 1, TArrayMethodInfo::Boolean},
    {u"Remove", TArrayOperation::aoRemove, 1, 2, TArrayMethodInfo::Integer},
};

// Methods that only dynamic arrays have.
constexpr std::u16string_view kDynamicOnlyMethods[] = {u"Add", u"Push", u"Pop", u"Peek", u"Delete", u"Insert",
                                                       u"SetLength", u"Clear", u"Swap", u"Move", u"Copy", u"Reverse",
                                                       u"Sort", u"Map", u"Filter", u"ForEach", u"Remove"};

} // namespace

// One index or key, read with the index type expected and converted to it when it can be.
TTypedExpr* TcwsCompiler::compileArrayIndexValue(TTypeSymbol* indexType) {
    // The position is taken before the expression is read, so that errors point at its start. At
    // the end of the input there is no current token, and the last position stands in.
    const TScriptPos indexPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* index = compileExpression(indexType);
    if (!index) msgs().ReportAbort(indexPos, u"Expression expected");
    // No message text is passed here because a misfit is reported below with wording of its own
    // for indexes.
    index = convertChecked(indexPos, indexType, index, nullptr);
    // Types with the same core count as a match even where the index type does not accept the
    // other directly.
    const bool sameCore = index->Typ && CoreTypeOf(index->Typ) == CoreTypeOf(indexType);
    if (!index->Typ || (!indexType->AcceptsValueOf(index->Typ) && !sameCore))
        msgs().ReportErrorFmt(indexPos, u"Array index expected \"%s\" but got \"%s\"",
                              {Variant(typeName(indexType)), Variant(typeName(index->Typ))});
    // Folding matters to compileStaticArrayIndex, which can check a bound early only when the
    // index has become a TConstExpr.
    return simplifyTyped(index);
}

// Methods a fixed-size array does not have: every method of a dynamic array is refused by name.
void TcwsCompiler::refuseDynamicOnlyMethod(std::u16string_view name, const TScriptPos& pos) {
    // Returns normally for a name outside the list, leaving the caller to handle it. The list also
    // holds Map, Filter and ForEach, which have no row in kArrayMethods.
    for (std::u16string_view method : kDynamicOnlyMethods)
        if (sameNames(name, method))
            msgs().ReportAbortFmt(pos, u"Array method \"%s\" is restricted to dynamic arrays", {Variant(UnicodeString(method))});
}

TDynamicArraySymbol* TcwsCompiler::dynamicArrayOf(const TTypedExpr* node) const {
    // Gives nullptr for a null or untyped node as well as for another kind of type, so callers can
    // pass a node without testing it first.
    return dynamic_cast<TDynamicArraySymbol*>(node && node->Typ ? node->Typ->ResolvedType() : nullptr);
}

// Whether evaluating the node can run no script code (no call, no assignment), so that nothing it
// does can replace an array read before it.
bool TcwsCompiler::isPureRead(const TTypedExpr* node) const {
    if (!node) return false;
    if (dynamic_cast<const TConstExpr*>(node) || dynamic_cast<const TVarExpr*>(node)) return true;
    // Operators and dynamic array elements are pure only if their children are, so i + 1 and b[i]
    // qualify while i + f() does not. Other kinds of node count as impure, which is the cautious
    // answer for a kind not listed here.
    if (!dynamic_cast<const TBinaryOpExpr*>(node) && !dynamic_cast<const TUnaryOpExpr*>(node) &&
        !dynamic_cast<const TDynamicArrayExpr*>(node))
        return false;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (!isPureRead(dynamic_cast<const TTypedExpr*>(node->ChildAt(i)))) return false;
    return true;
}

TDynamicArrayExpr* TcwsCompiler::makeDynamicArrayElement(const TScriptPos& pos, TTypeSymbol* elementType, TTypedExpr* array,
                                                         TTypedExpr* index) {
    auto* element = s_->Program->Arena().New<TDynamicArrayExpr>(pos, elementType, array, index);
    // BaseVar is set only when the array is a plain variable and the index cannot run script code
    // that might replace the array. In a[i][j] the outer element has another element as its array,
    // so its BaseVar is not set here.
    if (auto* variable = dynamic_cast<TVarExpr*>(array); variable && isPureRead(index)) element->BaseVar = variable;
    return element;
}

// a[i] and a[i, j] (the same as a[i][j]).
TTypedExpr* TcwsCompiler::compileDynamicArrayIndex(TTypedExpr* array, const TScriptPos& pos) {
    // Each pass wraps the result of the one before: for a[i, j] the first makes a[i], and the
    // second indexes that node with j. A further index on an element that is not a dynamic array
    // aborts.
    do {
        TDynamicArraySymbol* type = dynamicArrayOf(array);
        if (!type) msgs().ReportAbort(pos, u"Too many indices");
        TTypedExpr* index = compileArrayIndexValue(s_->Types->TypInteger);
        array = makeDynamicArrayElement(pos, type->TypeRef, array, index);
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    return array;
}

// The members every dynamic array has; nullptr when the name is none of them.
TTypedExpr* TcwsCompiler::compileArrayMember(TTypedExpr* array, const UnicodeString& name, const TScriptPos& pos) {
    TNodeArena& arena = s_->Program->Arena();
    const TBaseTypes& t = *s_->Types;
    TDynamicArraySymbol* type = dynamicArrayOf(array);
    const bool isLength = sameNames(name.view(), u"Length") || sameNames(name.view(), u"Count");
    if (isLength || sameNames(name.view(), u"High") || sameNames(name.view(), u"Low")) {
        // Empty parentheses are optional, so Length and Length() compile alike; anything between
        // them aborts.
        if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"No arguments expected");
        if (sameNames(name.view(), u"Low")) return makeConstant(pos, t.TypInteger, Variant(int64_t(0)));
        // The last argument is the offset from the length: 0 for Length and Count, -1 for High, so
        // a three-element array answers 3 and 2. Low needs no node for this, being the constant 0.
        return arena.New<TArrayLengthExpr>(pos, t.TypInteger, array, isLength ? 0 : -1);
    }
    const std::u16string_view n = name.view();
    // Only peeks at the parenthesis, because compileArrayCallback takes it itself. Sort without
    // parentheses goes on to the method table and uses the natural order.
    const bool sortWithComparer = sameNames(n, u"Sort") && tok().Peek(ttBLEFT);
    if (sortWithComparer || sameNames(n, u"Map") || sameNames(n, u"Filter") || sameNames(n, u"ForEach"))
        return compileArrayCallback(array, n, pos);
    const TArrayMethodInfo* method = nullptr;
    for (const TArrayMethodInfo& m : kArrayMethods)
        if (sameNames(m.Name, name.view())) method = &m;
    // Tells the caller that the name is no array member; no token has been consumed up to here.
    if (!method) return nullptr;
    // Sorting without a comparer needs elements whose core type is Integer, Float or String. The
    // error does not end the method, so the rest of the call is still parsed.
    if (method->Operation == TArrayOperation::aoSort) {
        TTypeSymbol* core = CoreTypeOf(type->TypeRef);
        if (core != t.TypInteger && core != t.TypFloat && core != t.TypString)
            msgs().ReportError(pos, u"Array does not have a natural sort order");
    }

    std::vector<TTypedExpr*> args;
    // Runs parallel to args: one flag per argument, true where Add takes the elements of an array
    // rather than the array as one value.
    std::vector<bool> spread;
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) {
        do {
            const TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
            // Values go in as elements; positions and counts are integers.
            const bool isValue = method->Operation == TArrayOperation::aoAdd ||
                                 (method->Operation == TArrayOperation::aoInsert && args.size() == 1) ||
                                 ((method->Operation == TArrayOperation::aoIndexOf || method->Operation == TArrayOperation::aoContains ||
                                   method->Operation == TArrayOperation::aoRemove) && args.empty());
            // The choice depends on how many arguments are already stored. Insert(2, x) reads 2 as
            // Integer while args is empty and x as an element once it holds one; IndexOf(x, 3)
            // goes the other way round.
            TTypeSymbol* expected = isValue ? type->TypeRef : t.TypInteger;
            TTypedExpr* arg = compileExpression(expected);
            if (!arg) msgs().ReportAbort(argPos, u"Expression expected");
            const bool elements = method->Operation == TArrayOperation::aoAdd && addsElementsOf(*type, arg);
            spread.push_back(elements);
            // An array that is spread keeps its own type. Converting it to the element type would
            // be wrong, as addsElementsOf has just found that the element type does not accept it
            // as a whole.
            if (elements) {
                args.push_back(arg);
                continue;
            }
            // A value is converted only when the element type does not already accept it, and the
            // result is tested again. The message names the type before conversion, which is the
            // one written in the script.
            if (isValue && arg->Typ && expected && !expected->AcceptsValueOf(arg->Typ)) {
                TTypedExpr* converted = convertChecked(argPos, expected, arg, nullptr);
                if (!converted->Typ || !expected->AcceptsValueOf(converted->Typ))
                    msgs().ReportErrorFmt(argPos, u"Incompatible parameter types - \"%s\" expected (instead of \"%s\")",
                                          {Variant(typeName(expected)), Variant(typeName(arg->Typ))});
                arg = converted;
            } else if (!isValue) {
                arg = convertChecked(argPos, t.TypInteger, arg, u"Incompatible types: \"%s\" and \"%s\"");
            }
            args.push_back(simplifyTyped(arg));
        } while (tok().Take(ttCOMMA));
        if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    }
    const int count = int(args.size());
    // The count is checked after the whole list is parsed, so the tokens are consumed in any case.
    // Surplus arguments are reported and then cut off: Copy(1, 2, 3) continues with two. Too few
    // arguments abort.
    if (count < method->MinArgs || count > method->MaxArgs) {
        if (method->MaxArgs == 0) msgs().ReportError(pos, u"No arguments expected");
        else if (count > method->MaxArgs) msgs().ReportError(pos, u"Too many arguments");
        else msgs().ReportAbort(tok().LastPos(), u"More arguments expected");
        args.resize(size_t(std::min(count, method->MaxArgs)));
    }
    // Stays null for methods that yield no value, such as Delete and Clear.
    TTypeSymbol* result = nullptr;
    switch (method->Answer) {
    case TArrayMethodInfo::None: break;
    case TArrayMethodInfo::Element: result = type->TypeRef; break;
    case TArrayMethodInfo::Integer: result = t.TypInteger; break;
    case TArrayMethodInfo::Boolean: result = t.TypBoolean; break;
    case TArrayMethodInfo::Array: result = array->Typ; break;
    }
    auto* node = arena.New<TArrayMethodExpr>(pos, result, method->Operation, array, std::move(args));
    if (method->Operation == TArrayOperation::aoAdd) {
        node->Spread = std::move(spread);
        auto* variable = dynamic_cast<TVarExpr*>(array);
        // The test reads node->Args because args was moved into the node above. The condition
        // mirrors makeDynamicArrayElement: one argument that may run script code is enough to
        // leave BaseVar unset.
        if (variable && std::all_of(node->Args.begin(), node->Args.end(), [this](TTypedExpr* arg) { return isPureRead(arg); }))
            node->BaseVar = variable;
    }
    return node;
}

// Whether an argument of Add is an array whose elements are added: one the element type does not
// accept as a whole, holding elements it does accept.
bool TcwsCompiler::addsElementsOf(TDynamicArraySymbol& type, TTypedExpr* arg) const {
    // An array that the element type accepts whole is added as one element, so an array of arrays
    // gets it as a new row instead of having it spread.
    if (!arg->Typ || !type.TypeRef || type.TypeRef->AcceptsValueOf(arg->Typ)) return false;
    const TBaseTypes& t = *s_->Types;
    // Integers go into a float array as floats.
    auto fits = [&](TTypeSymbol* element) {
        return AcceptsValueOfNilSafe(type.TypeRef, element) ||
               (CoreTypeOf(type.TypeRef) == t.TypFloat && CoreTypeOf(element) == t.TypInteger);
    };
    TTypeSymbol* resolved = arg->Typ->ResolvedType();
    if (auto* other = dynamic_cast<TDynamicArraySymbol*>(resolved)) return fits(other->TypeRef);
    auto* fixed = dynamic_cast<TStaticArraySymbol*>(resolved);
    // A fixed array must be a data expression to be spread, and open arrays are left out. One
    // without slots passes whatever its element type, which lets an empty literal with nil
    // elements add nothing.
    return fixed && !dynamic_cast<TOpenArraySymbol*>(fixed) && dynamic_cast<TDataExpr*>(arg) &&
           (fixed->SlotCount == 0 || fits(fixed->TypeRef));
}

// a.Sort(comparer), a.Map(f), a.Filter(predicate), a.ForEach(procedure): the routine value is called
// with hidden variables that receive the elements.
TTypedExpr* TcwsCompiler::compileArrayCallback(TTypedExpr* array, std::u16string_view name, const TScriptPos& pos) {
    TNodeArena& arena = s_->Program->Arena();
    const TBaseTypes& t = *s_->Types;
    TDynamicArraySymbol* type = dynamicArrayOf(array);
    // Starts with the ForEach settings, and the name tests below replace both values for the other
    // three. The operation and the routine type must change together, since the type is what the
    // argument is compiled against.
    TArrayCallbackOperation operation = TArrayCallbackOperation::acForEach;
    TFuncSymbol* routineType = type->ForEachProcedureType(t);
    if (sameNames(name, u"Sort")) operation = TArrayCallbackOperation::acSort, routineType = type->SortFunctionType(t);
    else if (sameNames(name, u"Map")) operation = TArrayCallbackOperation::acMap, routineType = type->MapFunctionType(t);
    else if (sameNames(name, u"Filter")) operation = TArrayCallbackOperation::acFilter, routineType = type->FilterFunctionType(t);
    if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"More arguments expected");
    const TScriptPos argPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    // The routine type only guides how the argument is read. Whether the routine fits is settled
    // further down, when the call is checked against its own parameters.
    TTypedExpr* routine = compileExpression(routineType);
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    // A routine named there is typed by its own symbol, a routine-typed value by its type.
    auto* given = routine && routine->Typ ? dynamic_cast<TFuncSymbol*>(routine->Typ->ResolvedType()) : nullptr;
    if (!given) msgs().ReportAbort(argPos, u"Function or value expected");

    // These temporaries stand for the elements in the call. They are handed to the callback node
    // together with the call, so that it can put elements into them; only Sort compares two at a
    // time and needs the second.
    TDataExpr* first = makeVariableNode(pos, newTemporary(type->TypeRef));
    TDataExpr* second = operation == TArrayCallbackOperation::acSort ? makeVariableNode(pos, newTemporary(type->TypeRef)) : nullptr;
    auto* call = arena.New<TFuncPtrExpr>(pos, given, routine);
    call->Args.push_back(first);
    if (second) call->Args.push_back(second);
    std::vector<TScriptPos> positions(call->Args.size(), argPos);
    // The argument list must be complete before this check, and the check comes before
    // PrepareCall. As the temporaries have the element type, a routine with unsuitable parameters
    // is found here, with the error placed at the argument.
    checkArguments(given, argPos, call->Args, positions);
    call->PrepareCall();

    // Sort, Filter and ForEach keep the type of the array; only Map replaces it below.
    TTypeSymbol* resultType = array->Typ;
    TTypeSymbol* resultElement = type->TypeRef;
    if (operation == TArrayCallbackOperation::acMap) {
        // Map builds an array of whatever the routine returns, so mapping integers through a
        // function that returns String gives an array of String. A routine without a result type
        // gives Variant elements.
        resultElement = given->ResultType() ? given->ResultType() : t.TypVariant;
        auto mapped = makeRef<TDynamicArraySymbol>(UnicodeString(), resultElement, t.TypInteger);
        // The local reference ends with this block while the node keeps a bare pointer, so the
        // program has to hold the new type.
        s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(mapped.get()));
        resultType = mapped.get();
    }
    return arena.New<TArrayCallbackExpr>(pos, resultType, operation, array, call, first, second, resultElement);
}

// new T[len, ...]: a dynamic array of T for one length, of arrays of T for two, ...
TTypedExpr* TcwsCompiler::compileNewArray(const TScriptPos& pos, TTypeSymbol* element) {
    const TBaseTypes& t = *s_->Types;
    std::vector<TTypedExpr*> lengths;
    if (!tok().Take(ttALEFT)) msgs().ReportAbortFmt(pos, u"\"%s\" is not supported for \"%s\"", {Variant(typeName(element)), Variant(UnicodeString(u"new"))});
    do {
        const TScriptPos at = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* length = compileExpression(t.TypInteger);
        // A wrong length is reported at its own position, and parsing goes on with the next one.
        if (!length || !length->Typ || CoreTypeOf(length->Typ) != t.TypInteger) msgs().ReportError(at, u"Integer expression expected");
        lengths.push_back(simplifyTyped(length));
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    // Types from the innermost arrays out; the node makes the outermost first.
    std::vector<TTypeSymbol*> levels(lengths.size());
    TTypeSymbol* current = element;
    // Each level stores the element type of the array made for that length. For new Integer[3, 4],
    // levels[1] becomes Integer and levels[0] an array of Integer; current ends as an array of
    // arrays of Integer, the type of the whole expression.
    for (size_t i = lengths.size(); i-- > 0;) {
        levels[i] = current;
        auto array = makeRef<TDynamicArraySymbol>(UnicodeString(), current, t.TypInteger);
        s_->Program->AnonymousTypes.push_back(Ref<TSymbol>(array.get()));
        current = array.get();
    }
    return s_->Program->Arena().New<TNewArrayExpr>(pos, current, std::move(levels), std::move(lengths));
}

// a + b where a is a dynamic array: b an array of acceptable elements, a literal or one element.
TTypedExpr* TcwsCompiler::makeArrayConcat(const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right) {
    TDynamicArraySymbol* type = dynamicArrayOf(left);
    TTypeSymbol* element = type->TypeRef;
    // A literal that fits becomes a dynamic array first and is joined as one. If it does not fit
    // it comes back unchanged and is tested below as a single element.
    if (auto* literal = dynamic_cast<TArrayConstantExpr*>(right)) right = convertArrayLiteral(type, literal);
    TDynamicArraySymbol* other = dynamicArrayOf(right);
    // nullptr means the right side fits neither as an array nor as an element; nothing is reported
    // here, so that is left to the caller.
    if (other ? !AcceptsValueOfNilSafe(element, other->TypeRef) : !(right->Typ && element && element->AcceptsValueOf(right->Typ)))
        return nullptr;
    std::vector<TTypedExpr*> operands;
    // A chain is flattened: in a + b + c the left side is already a concatenation of a and b, so
    // the new node gets the three operands a, b, c instead of nesting. The list is copied, leaving
    // the inner node as it was.
    if (auto* inner = dynamic_cast<TArrayConcatExpr*>(left); inner && inner->ElementType == element) operands = inner->Operands;
    else operands.push_back(left);
    operands.push_back(right);
    return s_->Program->Arena().New<TArrayConcatExpr>(pos, type, element, std::move(operands));
}

TStaticArraySymbol* TcwsCompiler::staticArrayOf(const TTypedExpr* node) const {
    auto* type = dynamic_cast<TStaticArraySymbol*>(node && node->Typ ? node->Typ->ResolvedType() : nullptr);
    // Open arrays can pass the cast to a static array and are excluded here. Requiring a data
    // expression is what makes the later static_cast to TDataExpr valid in the index and search
    // compilers.
    return type && !dynamic_cast<TOpenArraySymbol*>(type) && dynamic_cast<const TDataExpr*>(node) ? type : nullptr;
}

// a[i] and a[i, j] of static arrays; each index is checked against its dimension's bounds, a
// constant one already here.
TTypedExpr* TcwsCompiler::compileStaticArrayIndex(TTypedExpr* array, const TScriptPos& pos) {
    TNodeArena& arena = s_->Program->Arena();
    do {
        TStaticArraySymbol* type = staticArrayOf(array);
        if (!type) msgs().ReportAbort(pos, u"Too many indices");
        const TScriptPos indexPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        TTypedExpr* index = compileArrayIndexValue(type->IndexingType);
        // Only a folded index can be compared now, and Boolean ones are left out. With bounds
        // 1..3, a constant 0 is reported as below and 4 as above; the node is built all the same,
        // so compilation continues.
        if (auto* constant = dynamic_cast<TConstExpr*>(index); constant && index->Typ && CoreTypeOf(index->Typ) != s_->Types->TypBoolean) {
            const int64_t value = constant->ComputeInt(s_->Context->CompileTimeExecution());
            if (value < type->FirstIndex) msgs().ReportErrorFmt(indexPos, u"Lower bound exceeded! Index %d", {Variant(value)});
            else if (value > type->LastIndex) msgs().ReportErrorFmt(indexPos, u"Upper bound exceeded! Index %d", {Variant(value)});
        }
        TTypeSymbol* element = type->TypeRef;
        // The element size is counted in cells and is at least 1, also for a missing element type
        // or one with a count of zero.
        const int32_t size = element ? std::max<int32_t>(1, element->CellCount) : 1;
        // The first index and the slot count go into the node because an index that is not
        // constant can be checked only when it is evaluated.
        array = arena.New<TStaticArrayExpr>(pos, element, static_cast<TDataExpr*>(array), index, type->FirstIndex,
                                            type->SlotCount, size);
    } while (tok().Take(ttCOMMA));
    if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    return array;
}

// Low, High, Length and Count of a static array are constants.
TTypedExpr* TcwsCompiler::compileStaticArrayMember(TTypedExpr* array, const UnicodeString& name, const TScriptPos& pos) {
    // Dereferenced without a test, so the caller must have found staticArrayOf to be non-null for
    // this node.
    TStaticArraySymbol& type = *staticArrayOf(array);
    const std::u16string_view n = name.view();
    const TBaseTypes& t = *s_->Types;
    int64_t value;
    // Low and High keep the type of the index, so an array indexed by an enumeration answers with
    // an enumeration value. Length and Count switch to Integer: for bounds 5..7 the answers are 5,
    // 7 and 3.
    TTypeSymbol* valueType = type.IndexingType;
    if (sameNames(n, u"Low")) value = type.FirstIndex;
    else if (sameNames(n, u"High")) value = type.LastIndex;
    else if (sameNames(n, u"Length") || sameNames(n, u"Count")) value = type.SlotCount, valueType = t.TypInteger;
    else if ((sameNames(n, u"IndexOf") || sameNames(n, u"Contains")) && type.TypeRef && type.TypeRef->CellCount == 1)
        return compileStaticArraySearch(array, type, sameNames(n, u"Contains"), pos);
    else {
        // IndexOf and Contains also arrive here when an element takes more than one cell. They are
        // not in the dynamic-only list, so they end with nullptr like an unknown name.
        refuseDynamicOnlyMethod(n, pos);
        return nullptr;
    }
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"No arguments expected");
    return makeConstant(pos, valueType, Variant(value));
}

// a.IndexOf(value [, from]) and a.Contains(value) of a static array.
TTypedExpr* TcwsCompiler::compileStaticArraySearch(TTypedExpr* array, TStaticArraySymbol& type, bool contains,
                                                   const TScriptPos& pos) {
    const TBaseTypes& t = *s_->Types;
    if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"More arguments expected");
    const TScriptPos valuePos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
    TTypedExpr* value = compileExpression(type.TypeRef);
    if (!value) msgs().ReportAbort(valuePos, u"Expression expected");
    value = simplifyTyped(convertChecked(valuePos, type.TypeRef, value,
                                         u"Incompatible parameter types - \"%s\" expected (instead of \"%s\")"));
    TTypedExpr* from = nullptr;
    // Only IndexOf accepts a start position. For Contains the comma stays unread, so the closing
    // parenthesis is not found and the call aborts with too many arguments.
    if (!contains && tok().Take(ttCOMMA)) {
        const TScriptPos fromPos = tok().GetToken() ? tok().GetToken()->Pos : tok().LastPos();
        from = simplifyTyped(convertChecked(fromPos, t.TypInteger, compileExpression(t.TypInteger), u"Incompatible types: \"%s\" and \"%s\""));
    }
    if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), contains ? u"Too many arguments" : u"\")\" expected");
    // One node type serves both methods, and the last argument tells it which answer to give. A
    // null start means that none was written.
    return s_->Program->Arena().New<TStaticArrayIndexOfExpr>(pos, contains ? t.TypBoolean : t.TypInteger,
                                                             static_cast<TDataExpr*>(array), value, from, type.FirstIndex,
                                                             type.SlotCount, contains);
}

TOpenArraySymbol* TcwsCompiler::openArrayOf(const TTypedExpr* node) const {
    auto* type = dynamic_cast<TOpenArraySymbol*>(node && node->Typ ? node->Typ->ResolvedType() : nullptr);
    // As with static arrays, the data-expression test backs the static_cast used for open arrays
    // below.
    return type && dynamic_cast<const TDataExpr*>(node) ? type : nullptr;
}

// a[i] of an open array: one Integer index; the element is a Variant, so no second index applies.
TTypedExpr* TcwsCompiler::compileOpenArrayIndex(TTypedExpr* array, const TScriptPos& pos) {
    TOpenArraySymbol& type = *openArrayOf(array);
    TTypedExpr* index = compileArrayIndexValue(s_->Types->TypInteger);
    // Looking for a comma before the bracket gives a second index its own message instead of a
    // missing "]".
    if (tok().Peek(ttCOMMA)) msgs().ReportAbort(pos, u"Too many indices");
    if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    return s_->Program->Arena().New<TOpenArrayExpr>(pos, type.TypeRef, static_cast<TDataExpr*>(array), index);
}

// Length, Count, High and Low of an open array; its search and change methods are refused.
TTypedExpr* TcwsCompiler::compileOpenArrayMember(TTypedExpr* array, const UnicodeString& name, const TScriptPos& pos) {
    const std::u16string_view n = name.view();
    if (sameNames(n, u"IndexOf") || sameNames(n, u"Contains"))
        msgs().ReportAbortFmt(pos, u"Array method \"%s\" not available on open arrays", {Variant(name)});
    // The refusal comes before the names that are supported, and it returns only for names outside
    // the dynamic-only list. Unknown names then leave with nullptr.
    refuseDynamicOnlyMethod(n, pos);
    const bool isLength = sameNames(n, u"Length") || sameNames(n, u"Count");
    const bool isLow = sameNames(n, u"Low");
    if (!isLength && !isLow && !sameNames(n, u"High")) return nullptr;
    if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"No arguments expected");
    // Low is the constant 0, so no node reading the array is needed; High and Length depend on the
    // array passed and are read when evaluated.
    if (isLow) return makeConstant(pos, s_->Types->TypInteger, Variant(int64_t(0)));
    return openArrayLength(array, pos, isLength ? 0 : -1);
}

// Length (delta 0) or High (delta -1) of an open array.
TTypedExpr* TcwsCompiler::openArrayLength(TTypedExpr* array, const TScriptPos& pos, int64_t delta) {
    // The cast requires a node for which openArrayOf gave a type. With four elements, delta 0
    // answers 4 and delta -1 answers 3.
    return s_->Program->Arena().New<TOpenArrayLengthExpr>(pos, s_->Types->TypInteger, static_cast<TDataExpr*>(array), delta);
}

TAssociativeArraySymbol* TcwsCompiler::mapOf(const TTypedExpr* node) const {
    // Unlike the static and open cases, any typed expression is accepted, not just a data
    // expression; the map nodes below take the map without a cast.
    return dynamic_cast<TAssociativeArraySymbol*>(node && node->Typ ? node->Typ->ResolvedType() : nullptr);
}

// m[k]
TTypedExpr* TcwsCompiler::compileMapIndex(TTypedExpr* map, const TScriptPos& pos) {
    TAssociativeArraySymbol& type = *mapOf(map);
    // A single key is read and converted to the key type. A comma is not accepted, so m[a, b]
    // stops at the missing bracket.
    TTypedExpr* key = compileArrayIndexValue(type.KeyingType);
    if (!tok().Take(ttARIGHT)) msgs().ReportAbort(tok().LastPos(), u"\"]\" expected");
    return s_->Program->Arena().New<TAssociativeArrayGetExpr>(pos, type.TypeRef, map, key);
}

// k in m
TTypedExpr* TcwsCompiler::makeMapContains(const TScriptPos& pos, TTypedExpr* key, TTypedExpr* map) {
    TAssociativeArraySymbol& type = *mapOf(map);
    // The key was compiled before this call, so it could not be read through
    // compileArrayIndexValue and is converted here instead.
    key = convertChecked(pos, type.KeyingType, key, u"Incompatible types: \"%s\" and \"%s\"");
    return s_->Program->Arena().New<TAssociativeArrayMethodExpr>(pos, s_->Types->TypBoolean, TMapOperation::moContains, map,
                                                                 key, type.KeyingType);
}

// Length, Count, Keys, Clear, Delete(k); nullptr for any other name.
TTypedExpr* TcwsCompiler::compileMapMember(TTypedExpr* map, const UnicodeString& name, const TScriptPos& pos) {
    TAssociativeArraySymbol& type = *mapOf(map);
    const TBaseTypes& t = *s_->Types;
    // Has no initial value because every branch below either sets it or returns.
    TMapOperation operation;
    TTypeSymbol* result = nullptr;
    const std::u16string_view n = name.view();
    if (sameNames(n, u"Length") || sameNames(n, u"Count")) operation = TMapOperation::moCount, result = t.TypInteger;
    else if (sameNames(n, u"Keys")) operation = TMapOperation::moKeys, result = type.KeysArrayType(t);
    else if (sameNames(n, u"Clear")) operation = TMapOperation::moClear;
    else if (sameNames(n, u"Delete")) operation = TMapOperation::moDelete, result = t.TypBoolean;
    else return nullptr;
    TTypedExpr* key = nullptr;
    // Delete needs parentheses with exactly one key, which gets the same conversion as in m[k].
    // The other members take none and may be written with or without empty parentheses.
    if (operation == TMapOperation::moDelete) {
        if (!tok().Take(ttBLEFT)) msgs().ReportAbort(tok().LastPos(), u"\"(\" expected");
        key = compileArrayIndexValue(type.KeyingType);
        if (!tok().Take(ttBRIGHT)) msgs().ReportAbort(tok().LastPos(), u"\")\" expected");
    } else if (tok().Take(ttBLEFT) && !tok().Take(ttBRIGHT)) {
        msgs().ReportAbort(tok().LastPos(), u"No arguments expected");
    }
    // The key is null for everything but Delete, and the result type is null for Clear, which
    // yields no value.
    return s_->Program->Arena().New<TAssociativeArrayMethodExpr>(pos, result, operation, map, key, type.KeyingType);
}

} // namespace cws

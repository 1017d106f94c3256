// The compiler: one macro text in, one program out, with every problem as a message. It never
// raises to its caller.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "script/base/cwsErrors.h"
#include "script/base/cwsScriptSource.h"
#include "script/base/cwsTokenTypes.h"
#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class TcwsMainProgram;
class TcwsProcedure;
class TcwsCompilerContext;
class TcwsCustomFileSystem;
class TUnitMainSymbol;
class TSourceFile;
struct TSourceReading;
class TTokenizer;
class TPascalTokenizerStateRules;
class TSymbolTable;
class TSystemSymbols;
class IcwsDialogs;
class TStaticSymbolTable;
class TExprBase;
class TTypedExpr;
class TDataExpr;
class TArrayConstantExpr;
class TDynamicArrayExpr;
class TEnumerationSymbol;
enum class TEnumerationSymbolStyle : uint8_t;
class TStaticArraySymbol;
class TOpenArraySymbol;
class TAssociativeArraySymbol;
class TDynamicArraySymbol;
class TFieldSymbol;
class TStructuredTypeSymbol;
class TCompositeTypeSymbol;
class TMethodSymbol;
class TClassSymbol;
class IDataContext;
class TPropertySymbol;
class TClassVarSymbol;
class TInterfaceSymbol;
class TSetOfSymbol;
class TRecordSymbol;
class TGenericSymbol;
class TGenericTypeParameterSymbol;
enum class TMethodCallForm : uint8_t;
enum class TcwsVisibility : uint8_t;
class TExceptDoExpr;
enum class TParamPassing : uint8_t;
class TCaseCondition;
class TBlockExpr;
class TTypeSymbol;
class TSymbol;
class TDataSymbol;
class Variant;
class TFuncSymbol;
class TCallBuilderSymbol;
class TMagicFuncSymbol;
class TSourceFuncSymbol;
struct TTokenRecord;

enum TCompilerOption : uint32_t {
    coOptimize = 1u << 0,
    coSymbolDictionary = 1u << 1,
    coContextMap = 1u << 2,
    coAssertions = 1u << 3,
    coHintsDisabled = 1u << 4,
    coWarningsDisabled = 1u << 5,
    coExplicitUnitUses = 1u << 6,
    coVariablesAsVarOnly = 1u << 7,
    coAllowClosures = 1u << 8,
    coAllowAsyncAwait = 1u << 9,
    coDialect = 1u << 10,
    coHintKeywordCaseMismatch = 1u << 11,
    coMissingOverloadedAsErrors = 1u << 12,
};

// A unit offered to scripts by the host: a name and a table that joins every compilation.
struct TcwsHostUnit {
    UnicodeString Name;
    Ref<TStaticSymbolTable> Table;
    // Units this one uses; each must be offered too.
    std::vector<UnicodeString> Dependencies = {};
    // Non-empty for a deprecated unit; "!" when deprecated without a message.
    UnicodeString DeprecationNote = {};
    // Visible without uses even when coExplicitUnitUses is set.
    bool AlwaysVisible = false;
    // Builds the table anew for every compilation that offers the unit, when Table is empty: what
    // it declares may hold per-compilation state (instances registered by the host).
    std::function<Ref<TStaticSymbolTable>(TSystemSymbols& system)> Build = {};
};

// Asked for a unit the configuration does not offer: answers its source text (empty when it has
// none) and may set where the text came from.
using TcwsNeedUnitEvent = std::function<UnicodeString(const UnicodeString& unitName, UnicodeString& location)>;

class TcwsConfiguration {
public:
    TcwsConfiguration();
    ~TcwsConfiguration();
    TcwsConfiguration(const TcwsConfiguration&) = delete;
    TcwsConfiguration& operator=(const TcwsConfiguration&) = delete;

    uint32_t CompilerOptions = coOptimize | coAssertions;
    TcwsHintsLevel HintsLevel = TcwsHintsLevel::hlStrict;
    int32_t MaxDataSize = 0;
    int32_t MaxRecursionDepth = 1024;
    int32_t MaxExceptionDepth = 10;
    int32_t StackChunkSize = 4096;
    int64_t TimeoutMilliseconds = 0;
    // What a run (compilation included) may allocate; 0: no limit. Applied by the run command.
    int64_t MaxMemoryMegabytes = 4096;
    // What ShowMessage and InputBox show; not owned. Nil: they print.
    IcwsDialogs* Dialogs = nullptr;
    // Visible without uses, in this order, after the system table.
    std::vector<TcwsHostUnit> Units;
    // Conditional symbols defined for every program compiled with this configuration.
    std::vector<UnicodeString> Conditionals;
    // Folders searched for unit files (NAME.pas), in order.
    std::vector<UnicodeString> ScriptPaths;
    // Supplies the file system unit files are read through; none: the operating system's.
    TcwsCustomFileSystem* CompileFileSystem = nullptr;
    TcwsNeedUnitEvent OnNeedUnit;
    // Supplies the text of an include file (and where it is); an empty text: the file is looked
    // for in ScriptPaths.
    TcwsNeedUnitEvent OnInclude;

    // Built on first use and shared by every program compiled with this configuration.
    TSystemSymbols& SystemSymbols();

private:
    Ref<TSystemSymbols> system_;
};

class TcwsCompiler {
public:
    TcwsCompiler();
    ~TcwsCompiler();
    TcwsCompiler(const TcwsCompiler&) = delete;
    TcwsCompiler& operator=(const TcwsCompiler&) = delete;

    Ref<TcwsMainProgram> Compile(const UnicodeString& text, TcwsConfiguration& configuration,
                                 const UnicodeString& mainFileName = {});
    // May be called from another thread: the compilation stops at the next root statement.
    void RequestAbort() noexcept { abortRequested_ = true; }

private:
    struct State;
    // Driver.
    void compileMainSource();
    // Root items up to a token of endSet (consumed and answered; ttNone at the end of the text).
    TBlockExpr* compileRootStatements(const TTokenTypes& endSet, TTokenType* finalToken = nullptr);

    // Units.
    void referenceImplicitUnits();
    void readUses();
    UnicodeString readDottedName(TScriptPos& pos);
    TUnitMainSymbol* resolveUnit(const TScriptPos& pos, const UnicodeString& name,
                                 const UnicodeString& requestedBy = {});
    const std::vector<TcwsHostUnit>& offeredUnits();
    TUnitMainSymbol* hostUnitMain(const TScriptPos& pos, const TcwsHostUnit& host);
    TUnitMainSymbol* newSourceUnit(const UnicodeString& name);
    void compileUnitSource(TSourceFile* file, TUnitMainSymbol* unit);
    void swapSourceReading(TSourceReading& other);
    void compileMainUnit();
    void readUnitHeader(const UnicodeString& checkedName);
    // The statements read at the root of a unit, then its initialization section, run at start.
    void finishUnitSource(TBlockExpr* rootBlock);
    void checkUnitName(const UnicodeString& name, const TScriptPos& pos, const UnicodeString& fileName);
    // Answers true when the rest of the unit waits until the main source is compiled.
    bool enterImplementation();
    void compileUnitBlocks();
    void compilePendingImplementations();
    void orderUnitInitialization();
    // Unit.Name: when the symbol found for a name is a unit, reads the dotted rest and answers
    // the member of the unit's interface (name and pos then describe the member); any other
    // symbol is answered as it is.
    TSymbol* resolveUnitMember(TSymbol* symbol, UnicodeString& name, TScriptPos& pos);
    void reportUnexpected(const TTokenTypes& endSet);
    [[noreturn]] void abortUnexpected(const TTokenTypes& endSet);

    // Statements.
    TExprBase* compileStatementList(TTokenType endToken, TTokenType endToken2 = ttNone);
    TExprBase* compileStatementOrDeclaration(bool atRoot, bool& isDeclaration);
    TExprBase* compileStatement();
    TExprBase* compileVarDeclaration();
    // Declares one constant read by compileConstDeclaration: (name, position, type, value).
    using TConstFactory = std::function<void(const UnicodeString&, const TScriptPos&, TTypeSymbol*, Ref<IDataContext>)>;
    void compileConstDeclaration(const TConstFactory& declare = {});
    void compileResourceStringDeclaration();
    bool nameStartsDeclaration();
    void compileClassVarDeclaration(TCompositeTypeSymbol& owner, TcwsVisibility visibility);
    void compileClassConstDeclaration(TCompositeTypeSymbol& owner, TcwsVisibility visibility);
    // A member of a record type named with the type: constants, class variables, static methods.
    TTypedExpr* compileStaticMember(const TScriptPos& pos, TCompositeTypeSymbol& owner);
    TExprBase* compileIf();
    TExprBase* compileCase();
    TExprBase* compileFor();
    TExprBase* compileWhile();
    TExprBase* compileRepeat();
    TExprBase* compileBreakContinue(TTokenType token);
    TExprBase* compileExit();
    TExprBase* compileWith(const TScriptPos& pos);
    std::unique_ptr<TCaseCondition> readCaseCondition(TTypeSymbol* valueType);
    // The right side of "in" (a bracket of case labels, or a value read by `readRight`) and the test.
    TTypedExpr* compileMembership(const TScriptPos& pos, TTypedExpr* left, bool productOnly);
    TTypeSymbol* typeNameBeforeDo();
    TExprBase* compileForInRange(const TScriptPos& pos, TDataExpr* loopVariable, int64_t first, int64_t last,
                                 TSetOfSymbol* setType, TTypedExpr* set, const std::function<TExprBase*()>& compileBody);
    TExprBase* compileTry();
    TExprBase* compileExceptPart(TExprBase* protectedPart);
    TExceptDoExpr* compileExceptionHandler();
    TExprBase* compileRaise();
    TExprBase* compileAssignmentOrCall();
    TTypedExpr* compileCondition();
    void addDefaultInitialization(TDataSymbol* symbol);
    TExprBase* simplifyBlock(TBlockExpr* block);
    void enterLoop(TExprBase* loop);
    void markLoopExit(uint8_t kind);
    void leaveLoop();

    // Expressions.
    TTypedExpr* compileExpression(TTypeSymbol* expected = nullptr);
    TTypedExpr* compileSum(TTypeSymbol* expected);
    TTypedExpr* compileProduct(TTypeSymbol* expected);
    TTypedExpr* compileOperand(TTypeSymbol* expected);
    // A typed value, or a statement (a call of a procedure).
    TExprBase* compileNameReference(bool forWrite);
    TExprBase* compileNameReferenceOrNil(bool forWrite);
    TTypedExpr* literalMembers(TTypedExpr* literal);
    TTypedExpr* compileArrayLiteral(TTypeSymbol* expected);
    TDynamicArraySymbol* dynamicArrayOf(const TTypedExpr* node) const;
    TTypedExpr* compileDynamicArrayIndex(TTypedExpr* array, const TScriptPos& pos);
    TTypedExpr* constantArray(TArrayConstantExpr& literal);
    TExprBase* compileForInArray(const TScriptPos& pos, TDataExpr* loopVariable, TTypedExpr* array,
                                 const std::function<TExprBase*()>& compileBody);
    TAssociativeArraySymbol* mapOf(const TTypedExpr* node) const;
    TStaticArraySymbol* staticArrayOf(const TTypedExpr* node) const;
    TTypedExpr* compileNewArray(const TScriptPos& pos, TTypeSymbol* element);
    TTypedExpr* compileNew(const TScriptPos& pos);
    TTypedExpr* makeArrayConcat(const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    TTypedExpr* compileArrayCallback(TTypedExpr* array, std::u16string_view name, const TScriptPos& pos);
    TTypedExpr* compileStaticArrayIndex(TTypedExpr* array, const TScriptPos& pos);
    TTypedExpr* compileStaticArraySearch(TTypedExpr* array, TStaticArraySymbol& type, bool contains, const TScriptPos& pos);
    TTypedExpr* compileStaticArrayMember(TTypedExpr* array, const UnicodeString& name, const TScriptPos& pos);
    TTypedExpr* compileArrayIndexValue(TTypeSymbol* indexType);
    bool addsElementsOf(TDynamicArraySymbol& type, TTypedExpr* arg) const;
    bool isPureRead(const TTypedExpr* node) const;
    TDynamicArrayExpr* makeDynamicArrayElement(const TScriptPos& pos, TTypeSymbol* elementType, TTypedExpr* array,
                                               TTypedExpr* index);
    void refuseDynamicOnlyMethod(std::u16string_view name, const TScriptPos& pos);
    TOpenArraySymbol* openArrayOf(const TTypedExpr* node) const;
    TTypedExpr* compileOpenArrayIndex(TTypedExpr* array, const TScriptPos& pos);
    TTypedExpr* compileOpenArrayMember(TTypedExpr* array, const UnicodeString& name, const TScriptPos& pos);
    TTypedExpr* openArrayLength(TTypedExpr* array, const TScriptPos& pos, int64_t delta);
    TTypedExpr* compileMapIndex(TTypedExpr* map, const TScriptPos& pos);
    TTypedExpr* makeMapContains(const TScriptPos& pos, TTypedExpr* key, TTypedExpr* map);
    TTypedExpr* compileMapMember(TTypedExpr* map, const UnicodeString& name, const TScriptPos& pos);
    TTypedExpr* compileArrayMember(TTypedExpr* array, const UnicodeString& name, const TScriptPos& pos);

    // Directives.
    void installDirectives(TTokenizer& tokenizer);
    bool processDirective();
    bool isConditionalDefined(std::u16string_view name);
    bool conditionalStackEmpty();
    void expectDirectiveEnd();
    void skipToDirectiveEnd();
    void directiveDefine(const TScriptPos& p, bool define);
    bool directiveCondition(const TScriptPos& p, int directive);
    void directiveIf(const TScriptPos& p, int directive);
    void directiveElse(const TScriptPos& p);
    bool skipConditional(const TScriptPos& p, bool stopAtElse);
    void directiveMessage(const TScriptPos& p, int directive);
    void directiveSwitch(const TScriptPos& p, bool hints);
    bool directiveInclude(const TScriptPos& p, bool itemsAllowed, bool once, bool filtered);
    UnicodeString includeText(const TScriptPos& p, const UnicodeString& name, UnicodeString& location);
    bool directiveIncludeItem(const TScriptPos& p);
    UnicodeString currentRoutineTitle() const;
    TTypedExpr* directiveQuery(bool defined, const TScriptPos& argPos, TTypedExpr* arg);
    TSymbol* resolveDeclaredName(std::u16string_view name);
    TTypedExpr* compileEnumerationMember(TEnumerationSymbol& enumeration);
    TTypedExpr* convertArrayLiteral(TTypeSymbol* target, TArrayConstantExpr* literal);
    void readArrayLiteralElements(TTypeSymbol* elementType, std::vector<TTypedExpr*>& elements);
    TTypedExpr* compileSuffixes(TTypedExpr* node, bool forWrite);
    TTypedExpr* compileStringIndex(TTypedExpr* node, const TScriptPos& pos, bool forWrite);
    TTypedExpr* compileMemberAccess(TTypedExpr* node, bool forWrite = false);
    TTypedExpr* recordMember(const TScriptPos& pos, TDataExpr* base, TFieldSymbol* field);
    TDataExpr* selfNode(const TScriptPos& pos);
    TTypedExpr* selfMember(const TScriptPos& pos, TFieldSymbol* field);
    TTypedExpr* selfMethodCall(const TScriptPos& pos, TMethodSymbol& method);
    TTypedExpr* methodCall(const TScriptPos& pos, TMethodSymbol& method, TTypedExpr* self);
    // Classes and objects.
    Ref<TTypeSymbol> compileClassReference(const UnicodeString& name, const TScriptPos& pos, TClassSymbol* forward);
    Ref<TTypeSymbol> compileClassDeclaration(const UnicodeString& name, const TScriptPos& pos, TClassSymbol* forward,
                                             uint16_t prefixFlags = 0);
    std::vector<TInterfaceSymbol*> readClassAncestry(TClassSymbol& cls);
    Ref<TTypeSymbol> compileInterfaceDeclaration(const UnicodeString& name, const TScriptPos& pos, TInterfaceSymbol* forward);
    void bindClassInterfaces(TClassSymbol& cls, const std::vector<TInterfaceSymbol*>& interfaces, const TScriptPos& pos);
    TTypedExpr* objectAsInterface(const TScriptPos& pos, TTypedExpr* node, TTypeSymbol* target);
    TTypedExpr* makeInterfaceBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    TTypedExpr* compileInterfaceMember(TTypedExpr* node, TInterfaceSymbol& intf, const UnicodeString& name,
                                       const TScriptPos& pos, bool forWrite);
    void compileClassMembers(TClassSymbol& cls);
    void compileClassMemberList(TClassSymbol& cls);
    void readClassMethodDirectives(TClassSymbol& cls, TMethodSymbol& method, const TScriptPos& namePos, bool& isOverload);
    void compileClassOperator(TClassSymbol& cls);
    void compileNestedTypes(TCompositeTypeSymbol& owner);
    void compileAttributes();
    // The declaration just read takes the pending attributes.
    void attachAttributes();
    void reportDanglingAttributes();
    bool readVisibility(TcwsVisibility& visibility, bool quietRepeat, TcwsHintsLevel level, const char16_t* refusedProtected);
    bool compileTypeMember(TCompositeTypeSymbol& owner, TcwsVisibility visibility, bool& classMethod);
    void readNameList(std::vector<UnicodeString>& names, std::vector<TScriptPos>& positions);
    // x in obj and obj op= x through the class's operators; nil when the class has none for it.
    TTypedExpr* classOperatorCall(const TScriptPos& pos, TTokenType token, TTypedExpr* object, TTypedExpr* operand);
    void checkOverride(TMethodSymbol& method, TMethodSymbol* inherited, const TScriptPos& pos);
    void reportAbstractImplementation(const TMethodSymbol& method, const TScriptPos& pos);
    TClassSymbol* classReferenced(const TTypedExpr* node) const;
    TTypedExpr* classReference(const TScriptPos& pos, TClassSymbol& cls);
    TSymbol* lookupClassMember(TClassSymbol& cls, const UnicodeString& name, const TScriptPos& pos);
    TTypedExpr* compileObjectMember(TTypedExpr* node, TClassSymbol& cls, bool classSide, const UnicodeString& name,
                                    const TScriptPos& pos, bool forWrite);
    TTypedExpr* compileDefaultPropertyIndex(TTypedExpr* node, const TScriptPos& pos, bool forWrite);
    TTypedExpr* objectField(const TScriptPos& pos, TTypedExpr* object, TFieldSymbol* field);
    TTypedExpr* objectMethodCall(const TScriptPos& pos, TMethodSymbol& method, TTypedExpr* base, bool classSide);
    TTypedExpr* makeMethodCall(const TScriptPos& pos, TMethodSymbol& method, TMethodCallForm form, TTypedExpr* base);
    TMethodCallForm methodCallForm(const TScriptPos& pos, const TMethodSymbol& method, TTypedExpr* base, bool classSide);
    TTypedExpr* buildMethodCall(const TScriptPos& pos, TMethodSymbol& method, TMethodCallForm form, TTypedExpr* base,
                                std::vector<TTypedExpr*> args, std::vector<TScriptPos>& positions);
    // A field of an object or of a record value.
    TTypedExpr* memberField(const TScriptPos& pos, TTypedExpr* base, TFieldSymbol* field);
    void compilePropertyDeclaration(TCompositeTypeSymbol& owner, TcwsVisibility visibility, bool isClass = false);
    void giveOwnStorage(TCompositeTypeSymbol& owner, TPropertySymbol& property, const TScriptPos& pos, bool isClass);
    TClassVarSymbol* declareClassVariable(TCompositeTypeSymbol& cls, const UnicodeString& name, const TScriptPos& pos,
                                          TTypeSymbol* type, TTypedExpr* value, TcwsVisibility visibility);
    TSymbol* readPropertyAccessor(TCompositeTypeSymbol& owner, TPropertySymbol& property, bool write, bool isClass);
    TTypedExpr* compilePropertyAccess(const TScriptPos& pos, TTypedExpr* base, TPropertySymbol& property, bool classSide,
                                      bool forWrite, bool bracketsRead);
    TTypedExpr* compileInherited(const TScriptPos& pos);
    TTypedExpr* makeObjectBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    // A hidden variable of the routine being compiled.
    TDataSymbol* newTemporary(TTypeSymbol* type);
    TTypedExpr* compileOptionalAmount();
    void checkOperatorChain(int chain, const TScriptPos& pos);
    TExprBase* compileAssert(const TScriptPos& pos);
    TExprBase* compileSwap(const TScriptPos& pos);
    TExprBase* compileDebugBreak(const TScriptPos& pos);
    TTypedExpr* compileSpecialFunction(const UnicodeString& name, const TScriptPos& pos);
    TTypedExpr* compileCast(TTypeSymbol* target, const TScriptPos& pos);
    TExprBase* compileBuiltCall(const TCallBuilderSymbol& routine, const TScriptPos& pos);
    TTypedExpr* makeBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    TTypedExpr* makeConstant(const TScriptPos& pos, TTypeSymbol* type, const Variant& value);
    TTypedExpr* makeValueNode(const TScriptPos& pos, TDataSymbol* symbol);
    TDataExpr* makeVariableNode(const TScriptPos& pos, TDataSymbol* symbol);
    TExprBase* makeAssignment(const TScriptPos& pos, TTokenType op, TDataExpr* target, TTypedExpr* value);
    TTypedExpr* compileConditionalValue(TTypeSymbol* expected);
    TTypedExpr* makeCoalesce(const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    TTypedExpr* convertChecked(const TScriptPos& pos, TTypeSymbol* target, TTypedExpr* node,
                               const char16_t* message);
    TTypedExpr* errorValue(const TScriptPos& pos, TTypeSymbol* type);
    TExprBase* simplify(TExprBase* node);
    TTypedExpr* simplifyTyped(TTypedExpr* node);

    // Routines and calls.
    void compileRoutineDeclaration(TTokenType kindToken, bool isClassMethod = false);
    // A lambda whose routine type has no result is a procedure: "=>" is refused there.
    enum class TRoutineBodyForm : uint8_t { rbNamed, rbAnonymous, rbLambda, rbProcedureLambda };
    void compileRoutineBody(TFuncSymbol* routine, TRoutineBodyForm form = TRoutineBodyForm::rbNamed);
    void compileRoutineBlock(TFuncSymbol& routine, TcwsProcedure& procedure, bool named);
    // Routines as values written in place (cwsCompilerLambdas.cpp).
    TTypedExpr* compileAnonymousRoutine(TTypeSymbol* expected);
    TTypedExpr* compileLambda(TTypeSymbol* expected);
    void readLambdaParameters(TFuncSymbol& lambda, TFuncSymbol* expected);
    bool readParameterPassing(TParamPassing& passing);
    std::vector<std::pair<UnicodeString, TScriptPos>> readParameterNames();
    void compileLambdaBody(TFuncSymbol& lambda, TcwsProcedure& procedure, bool isProcedure);
    void checkCaptures(const TFuncSymbol& routine, const TcwsProcedure& procedure);
    // A routine type with the signature of `routine`, for a variable that takes it as its value.
    TFuncSymbol* routineTypeFor(TFuncSymbol& routine);
    TTypeSymbol* readTypeName();
    Ref<TTypeSymbol> compileArrayType(const UnicodeString& name);
    Ref<TTypeSymbol> compileStaticArrayType(const UnicodeString& name, bool openAllowed);
    Ref<TTypeSymbol> compileRecordDeclaration(const UnicodeString& name, const TScriptPos& pos);
    void compileFieldDeclaration(TStructuredTypeSymbol& owner, TcwsVisibility visibility);
    TMethodSymbol* compileMethodDeclaration(TCompositeTypeSymbol& owner, TcwsVisibility visibility, TTokenType kindToken,
                                            bool isClassMethod);
    void compileMethodImplementation(TCompositeTypeSymbol& owner, TTokenType kindToken, bool isClassMethod);
    void reportMemberClash(const TScriptPos& pos, const UnicodeString& name, TSymbol& existing);
    void readArgumentList(TFuncSymbol* routine, std::vector<TTypedExpr*>& args, std::vector<TScriptPos>& positions);
    void checkArguments(TFuncSymbol* routine, const TScriptPos& pos, std::vector<TTypedExpr*>& args,
                        std::vector<TScriptPos>& positions);
    TTypedExpr* compileCall(TFuncSymbol* routine, const TScriptPos& pos);
    TTypedExpr* makeCall(TFuncSymbol* routine, const TScriptPos& pos, std::vector<TTypedExpr*> args,
                         std::vector<TScriptPos>& positions);
    TTypedExpr* compileOverloadedCall(const UnicodeString& name, const TScriptPos& pos);
    TFuncSymbol* selectOverload(const UnicodeString& name, const TScriptPos& pos, const std::vector<TFuncSymbol*>& candidates,
                                const std::vector<TTypedExpr*>& args);
    void warnIfDeprecated(const TFuncSymbol& routine, const TScriptPos& pos);
    // Inside a type, the section also ends at a visibility word.
    void compileTypeSection(bool insideType = false);
    Ref<TTypeSymbol> compileTypeAfterEquals(const UnicodeString& name, const TScriptPos& namePos, TClassSymbol* forward,
                                            TInterfaceSymbol* forwardInterface);
    Ref<TTypeSymbol> compileTypeDefinition(const UnicodeString& name);
    // Generic types (cwsCompilerGenerics.cpp).
    void compileGenericDeclaration(const UnicodeString& name, const TScriptPos& namePos);
    bool readGenericParameters(TGenericSymbol& generic);
    void readGenericConstraints(TGenericTypeParameterSymbol& parameter);
    // A name that resolved to a generic stands for the type its arguments specialise.
    TSymbol* specializeIfGeneric(TSymbol* symbol, const TScriptPos& pos);
    TTypeSymbol* readTypeArguments(TGenericSymbol& generic, const TScriptPos& pos);
    TTypeSymbol* specializeGeneric(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                                   const std::vector<TScriptPos>& positions, const TScriptPos& pos);
    TTypeSymbol* buildSpecialization(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                                     const TScriptPos& pos, const UnicodeString& key);
    void checkGenericConstraints(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                                 const std::vector<TScriptPos>& positions, const TScriptPos& pos);
    void readTemplate(TGenericSymbol& generic, std::vector<TTokenRecord>& recording, const std::function<void()>& read);
    void replayGeneric(TGenericSymbol& generic, const std::vector<TTypeSymbol*>& arguments,
                       const std::vector<TTokenRecord>& tokens, const std::function<void()>& read);
    void compileGenericMethodImplementation(TGenericSymbol& generic, TTokenType kindToken, bool isClassMethod);
    void checkGenericParameterNames(TGenericSymbol& generic);
    void replayMethodImplementations(TGenericSymbol& generic, TTypeSymbol& specialization,
                                     const std::vector<TTypeSymbol*>& arguments, size_t first);
    // An operator the template cannot resolve before its parameters are known; nil when no
    // operand involves a type parameter.
    TTypedExpr* makeGenericBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    // In a specialisation, an operator its template left open that the arguments lack: reported at
    // the use, with an error value standing in; nil anywhere else.
    TTypedExpr* missingSpecializedOperator(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    Ref<TTypeSymbol> compileEnumeration(const UnicodeString& name, TEnumerationSymbolStyle style);
    Ref<TTypeSymbol> compileSetType(const UnicodeString& name);
    TTypedExpr* compileAnonymousRecord(const TScriptPos& pos);
    Ref<TTypeSymbol> compileHelperDeclaration(const UnicodeString& name, TTokenType kind, bool strict);
    TTypedExpr* compileHelperMember(TTypedExpr* node, const UnicodeString& name, const TScriptPos& pos, bool forWrite);
    TTypedExpr* accessorCall(const TScriptPos& pos, TMethodSymbol& method, TTypedExpr* base, bool classSide,
                             std::vector<TTypedExpr*> args, std::vector<TScriptPos>& positions);
    TTypedExpr* setLiteral(TSetOfSymbol& type, TArrayConstantExpr& literal);
    TTypedExpr* makeSetBinary(TTokenType op, const TScriptPos& pos, TTypedExpr* left, TTypedExpr* right);
    TExprBase* compileSetInclude(const TScriptPos& pos, bool include, TTypedExpr* set);
    TTypedExpr* compileRecordValueMember(TTypedExpr* node, TRecordSymbol& record, const UnicodeString& name,
                                         const TScriptPos& pos, bool forWrite);
    TTypedExpr* compileBuiltinMethodCall(TTypedExpr* node, const UnicodeString& name, const TScriptPos& pos);
    TTypedExpr* compileEnumerationValueMember(TTypedExpr* node, TEnumerationSymbol& enumeration, const UnicodeString& name,
                                              const TScriptPos& pos);
    void readParameterGroups(TFuncSymbol& routine);
    void readResultType(TFuncSymbol& routine);
    void checkMatchingParameters(const TFuncSymbol& declared, const TFuncSymbol& implemented, const TScriptPos& pos,
                                 size_t first = 0);
    bool readCallingConvention();

    // Routine types and routine values.
    TFuncSymbol* routineTypeOf(TTypeSymbol* type) const;
    Ref<TTypeSymbol> compileRoutineType(const UnicodeString& name);
    TFuncSymbol* routineValueFor(TFuncSymbol* routine, TTypeSymbol* expected);
    TTypedExpr* compileRoutineReference(TFuncSymbol* routine, const TScriptPos& pos);
    TTypedExpr* routineValueOrCall(TTypedExpr* node, const TScriptPos& pos, TTypeSymbol* expected, bool forWrite);
    TTypedExpr* compilePointerCall(TTypedExpr* pointer, const TScriptPos& pos);
    TTypedExpr* compileAddressOf(TTypeSymbol* expected);
    void compileContract(TFuncSymbol& routine, TcwsProcedure& procedure, bool post);
    TTypedExpr* compileOld();
    void readRoutineDirectives(TFuncSymbol& routine, bool& isForward, bool& isOverload);
    TSourceFuncSymbol* declareRoutine(TSourceFuncSymbol* routine, const TScriptPos& namePos, bool isForward, bool isOverload);

    // Helpers.
    bool optimizeAllowed() const;
    TTokenizer& tok();
    TcwsCompileMessageList& msgs();
    UnicodeString typeName(const TTypeSymbol* type) const;
    void enterScope(TSymbolTable* table);
    void leaveScope();

    std::atomic<bool> abortRequested_{false};
    std::unique_ptr<TPascalTokenizerStateRules> rules_;
    std::unique_ptr<State> s_;
};

} // namespace cws

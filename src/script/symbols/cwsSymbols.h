// The symbol model: every name the macro language knows is one symbol object; types are symbols
// too and are identified by object identity.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class IDataContext;
class TcwsCompileMessageList;
class Variant;
class TTypeSymbol;
class TFuncSymbol;
class TSymbolTable;

// Ordered: a member is visible at level v when its own visibility is at least v.
enum class TcwsVisibility : uint8_t { cvMagic, cvPrivate, cvProtected, cvPublic, cvPublished };

// What a symbol is, for fast filtering in lookups.
enum TSymbolKindBits : uint32_t {
    skbValue = 1 << 0,
    skbConstant = 1 << 1,
    skbData = 1 << 2,
    skbType = 1 << 3,
    skbClass = 1 << 4,
    skbAlias = 1 << 5,
};

// Flags a symbol sets on the table that adopts it, so that operator and helper searches can skip
// tables holding none.
enum TTableFlagBits : uint8_t {
    tfSorted = 1 << 0,
    tfIsParent = 1 << 1,
    tfHasHelpers = 1 << 2,
    tfHasOwnOperators = 1 << 3,
    tfOperatorsInParents = 1 << 4,
    tfHasOperators = 1 << 5,
    tfHasClasses = 1 << 6,
    tfHasStructured = 1 << 7,
};

// Hands out frame addresses: upward for locals (0, 1, 2 ...), downward for parameters (-1, -2 ...).
struct TCellAllocator {
    uint16_t FrameLevel = 0;
    bool GrowsDownward = false;
    int32_t CellsAllocated = 0;

    int32_t Allocate(int32_t cells) noexcept {
        if (GrowsDownward) {
            CellsAllocated += cells;
            return -CellsAllocated;
        }
        int32_t address = CellsAllocated;
        CellsAllocated += cells;
        return address;
    }
};

class TSymbol : public RefCounted {
public:
    TSymbol(UnicodeString name, TTypeSymbol* type);
    ~TSymbol() override;

    // Renaming a named symbol needs force: only the compiler's own fix-ups do that.
    void Rename(UnicodeString newName, bool force = false);

    virtual UnicodeString ShortText() const;
    virtual UnicodeString LongText() const;
    virtual TFuncSymbol* AsRoutine() const { return nullptr; }
    virtual bool HasTypeParameters() const;
    virtual bool AllowsOverloads() const { return false; }
    virtual bool DenotesClass() const { return false; }
    virtual bool OccupiesFrameCells() const { return false; }
    virtual void VerifyComplete(TcwsCompileMessageList& messages) { (void)messages; }
    virtual TTypeSymbol* CoreType() const { return nullptr; }
    virtual bool IsPrimitive() const { return false; }
    virtual bool DenotesType() const { return false; }
    virtual bool HasReferenceSemantics() const { return false; }
    virtual uint32_t KindBits() const { return 0; }
    virtual UnicodeString FullName() const { return Name; }
    virtual bool VisibleAt(TcwsVisibility visibility) const { (void)visibility; return true; }

    // The table flags this symbol sets on the table that adopts it.
    virtual uint8_t AdoptFlags() const { return 0; }
    // Whether this symbol is a helper that applies to the type (helpers answer it).
    virtual bool HelperAppliesTo(const TTypeSymbol* type) const { (void)type; return false; }
    // The class name as messages print it.
    virtual std::u16string_view ClassName() const noexcept { return u"TSymbol"; }

    UnicodeString Name;
    UnicodeString ForeignName;
    TTypeSymbol* TypeRef;  // not owned
    int32_t CellCount;
};

class TTypeSymbol : public TSymbol {
public:
    using TSymbol::TSymbol;

    bool DenotesType() const override { return true; }
    TTypeSymbol* CoreType() const override { return const_cast<TTypeSymbol*>(this); }
    uint32_t KindBits() const override { return skbType; }
    std::u16string_view ClassName() const noexcept override { return u"TTypeSymbol"; }

    virtual bool MatchesType(const TTypeSymbol* other) const;
    virtual bool AcceptsValueOf(const TTypeSymbol* other) const;
    virtual TTypeSymbol* ResolvedType() const { return const_cast<TTypeSymbol*>(this); }
    virtual void WriteDefaults(IDataContext& data, int64_t offset) const;
    void DefaultAsVariant(Variant& value) const;
    virtual bool NeedsFreshInstance() const { return false; }
    virtual bool WildcardForRoutines() const { return false; }
    virtual int32_t ConversionRank(const TTypeSymbol* other) const;
    virtual bool IdenticalTo(const TTypeSymbol* other) const { return other == this; }
    virtual bool HasClassSide() const { return false; }
    virtual bool AwaitsDefinition() const { return false; }
    virtual bool IsMultiCell() const { return CellCount != 1; }
    // Interfaces answer True (Variant and nil accept their values).
    virtual bool DenotesInterface() const { return false; }

    // Empty: not deprecated; "!" when deprecated without a message.
    UnicodeString DeprecationNote;
};

// Nil-safe forms.
UnicodeString ShortTextOf(const TSymbol* symbol);
TTypeSymbol* ResolvedOf(const TTypeSymbol* type);
TTypeSymbol* CoreTypeOf(const TTypeSymbol* type);
bool AcceptsValueOfNilSafe(const TTypeSymbol* type, const TTypeSymbol* other);
bool MatchesTypeOf(const TTypeSymbol* type, const TTypeSymbol* other);

// True when the symbol is present and its core type is a T.
template <class T>
bool CoreTypeDescends(const TSymbol* symbol) {
    return symbol && dynamic_cast<const T*>(symbol->CoreType()) != nullptr;
}

} // namespace cws

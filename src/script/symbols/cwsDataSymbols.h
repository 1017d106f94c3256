// Symbols that denote values: constants, variables, parameters and host-backed globals.
#pragma once

#include <cstdint>

#include "script/symbols/cwsSymbols.h"

namespace cws {

// A forward declaration suffices for the pointers below, and cwsFuncSymbols.h itself includes this
// header.
class TFuncSymbol;

// Base of the symbols here; it adds "name: type" texts and the value kind bit, but no storage of
// its own.
class TValueSymbol : public TSymbol {
public:
    using TSymbol::TSymbol;
    UnicodeString ShortText() const override;
    // The qualified call bypasses overrides, so a subclass that changes ShortText does not change
    // this long text.
    UnicodeString LongText() const override { return TValueSymbol::ShortText(); }
    // An override replaces the mask instead of adding to it, which is why the subclasses repeat
    // skbValue.
    uint32_t KindBits() const override { return skbValue; }
    std::u16string_view ClassName() const noexcept override { return u"TValueSymbol"; }
};

// A value that lives in the symbol's own cell block, not in a frame; AssignFrameAddress passes it
// by.
class TConstSymbol : public TValueSymbol {
public:
    // A fresh, default-filled block of the type's size.
    TConstSymbol(UnicodeString name, TTypeSymbol* type);
    // Around an existing block (shared, not copied).
    TConstSymbol(UnicodeString name, TTypeSymbol* type, Ref<IDataContext> value);
    ~TConstSymbol() override;

    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    uint32_t KindBits() const override { return skbValue | skbConstant; }
    std::u16string_view ClassName() const noexcept override { return u"TConstSymbol"; }

    // May be shared with other holders when the second constructor was used, so a write through
    // one of them shows in all. It can also be null there.
    Ref<IDataContext> ValueCells;

protected:
    // The value as long texts print it.
    virtual UnicodeString ValueText() const;
};

// The string is kept in cell 0 of the inherited block. Both texts leave out the type, and the long
// one adds the quoted value.
class TResourceStringSymbol : public TConstSymbol {
public:
    TResourceStringSymbol(UnicodeString name, TTypeSymbol* stringType, const UnicodeString& value);
    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    std::u16string_view ClassName() const noexcept override { return u"TResourceStringSymbol"; }
    UnicodeString Value() const;
};

// A value stored in frame cells. Its address is the pair of level and offset that
// AssignFrameAddress fills in.
class TDataSymbol : public TValueSymbol {
public:
    using TValueSymbol::TValueSymbol;
    UnicodeString LongText() const override;
    // AssignFrameAddress selects symbols by class and does not ask this method, so the two answers
    // have to stay in step.
    bool OccupiesFrameCells() const override { return true; }
    uint32_t KindBits() const override { return skbValue | skbData; }
    std::u16string_view ClassName() const noexcept override { return u"TDataSymbol"; }

    // Writable unless overridden; the two const parameter classes return false.
    virtual bool AcceptsWrites() const { return true; }
    virtual int Role() const { return 0; }

    // Level and offset are 0 until AssignFrameAddress runs, so reading them earlier looks like a
    // real address at level 0.
    int32_t FrameOffset = 0;
    // Unsigned, while a routine's level is signed: kNoFrameLevel, -1, is stored here as 65535.
    uint16_t FrameLevel = 0;
};

// Gives a frame-resident symbol its address when a table with a cell allocator adopts it.
void AssignFrameAddress(TSymbol& symbol, TCellAllocator& allocator);

// Carries its role as data instead of through a subclass; the default code 0 equals the base
// class's answer.
class TScriptDataSymbol : public TDataSymbol {
public:
    TScriptDataSymbol(UnicodeString name, TTypeSymbol* type, int roleCode = 0)
        : TDataSymbol(std::move(name), type), RoleCode(roleCode) {}
    int Role() const override { return RoleCode; }
    std::u16string_view ClassName() const noexcept override { return u"TScriptDataSymbol"; }
    int RoleCode;
};

// Adds nothing to its base but a distinct class, so code can tell it apart by type or ClassName.
class TVarDataSymbol : public TDataSymbol {
public:
    using TDataSymbol::TDataSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TVarDataSymbol"; }
};

// Made by TFuncSymbol::AssignResultType under the name Result. The routine's InternalScope keeps
// it alive while the routine holds a plain pointer.
class TResultSymbol : public TDataSymbol {
public:
    using TDataSymbol::TDataSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TResultSymbol"; }
};

// Same storage and behaviour as its base; only the class identity differs.
class TSelfSymbol : public TDataSymbol {
public:
    using TDataSymbol::TDataSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TSelfSymbol"; }
};

// Selects the word printed before a parameter; ppByValue prints none.
enum class TParamPassing : uint8_t { ppByValue = 0, ppConst = 1, ppVar = 2, ppLazy = 3 };

// Bit 0 of a parameter's flags: its long text writes ": type " before the type.
constexpr uint8_t kParamFlagTypeWord = 1;

// A plain by-value parameter and the base of the other kinds, which vary passing mode,
// writability, cell count and copying. A new kind needs its own Duplicate, or its copies turn into
// the class it derives from.
class TParamSymbol : public TDataSymbol {
public:
    TParamSymbol(UnicodeString name, TTypeSymbol* type, uint8_t flags = 0)
        : TDataSymbol(std::move(name), type), ParamFlags(flags) {}
    UnicodeString LongText() const override;
    std::u16string_view ClassName() const noexcept override { return u"TParamSymbol"; }

    virtual Ref<TParamSymbol> Duplicate() const;
    // Compares class, type, name and flags, not the frame address, so a parameter can match one
    // from another routine.
    virtual bool MatchesParameter(const TParamSymbol* other) const;
    // Describes the declared mode, not the storage: both const classes answer ppConst, though one
    // holds a value and the other a reference.
    virtual TParamPassing PassingMode() const { return TParamPassing::ppByValue; }

    // A bit set: 5 is the type word (1) together with kParamFlagVariadic (4). MatchesParameter
    // compares the whole byte, so a difference in any bit is a mismatch.
    uint8_t ParamFlags;

protected:
    // The data text with the passing word and the type word applied.
    UnicodeString ParamText() const;
};

// Keeps the by-value mode and writability of its base; the default takes part in the long text and
// in matching.
class TParamSymbolWithDefaultValue : public TParamSymbol {
public:
    // The default is copied only when the given block has at least one cell.
    TParamSymbolWithDefaultValue(UnicodeString name, TTypeSymbol* type, const IDataContext* defaultValue,
                                 uint8_t flags = 0);
    UnicodeString LongText() const override;
    std::u16string_view ClassName() const noexcept override { return u"TParamSymbolWithDefaultValue"; }
    Ref<TParamSymbol> Duplicate() const override;
    bool MatchesParameter(const TParamSymbol* other) const override;

    // Allocated by the constructor even when no default was passed, so a non-null block does not
    // prove that one was given.
    Ref<IDataContext> DefaultData;
};

// By-reference kinds occupy one cell whatever their type: the cell refers to the caller's data.
class TByRefParamSymbol : public TParamSymbol {
public:
    // The inherited mode is still ppByValue, so a parameter of exactly this class prints no
    // passing word.
    TByRefParamSymbol(UnicodeString name, TTypeSymbol* type, uint8_t flags = 0);
    std::u16string_view ClassName() const noexcept override { return u"TByRefParamSymbol"; }
    Ref<TParamSymbol> Duplicate() const override;
};

// Stays writable through the inherited AcceptsWrites.
class TVarParamSymbol : public TByRefParamSymbol {
public:
    using TByRefParamSymbol::TByRefParamSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TVarParamSymbol"; }
    TParamPassing PassingMode() const override { return TParamPassing::ppVar; }
    Ref<TParamSymbol> Duplicate() const override;
};

// One cell like its base, but closed to writes. MakeConstParam falls back to this class when a
// type does not qualify for passing by value.
class TConstByRefParamSymbol : public TByRefParamSymbol {
public:
    using TByRefParamSymbol::TByRefParamSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TConstByRefParamSymbol"; }
    bool AcceptsWrites() const override { return false; }
    TParamPassing PassingMode() const override { return TParamPassing::ppConst; }
    Ref<TParamSymbol> Duplicate() const override;
};

// Keeps the type's full cell count. MakeConstParam chooses it just for certain one-cell types, but
// the class itself does not enforce that.
class TConstByValueParamSymbol : public TParamSymbol {
public:
    using TParamSymbol::TParamSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TConstByValueParamSymbol"; }
    bool AcceptsWrites() const override { return false; }
    TParamPassing PassingMode() const override { return TParamPassing::ppConst; }
    Ref<TParamSymbol> Duplicate() const override;
};

// Keeps the type's cell count and the inherited writability; the printed word and the class set it
// apart from a plain parameter.
class TLazyParamSymbol : public TParamSymbol {
public:
    using TParamSymbol::TParamSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TLazyParamSymbol"; }
    TParamPassing PassingMode() const override { return TParamPassing::ppLazy; }
    Ref<TParamSymbol> Duplicate() const override;
};

// A global whose value the host reads and writes through two accessor routines.
class TExternalVarSymbol : public TValueSymbol {
public:
    using TValueSymbol::TValueSymbol;
    std::u16string_view ClassName() const noexcept override { return u"TExternalVarSymbol"; }
    // Both accessors are plain pointers that start null, so either may be absent when the variable
    // is used.
    TFuncSymbol* ReadFunc = nullptr;
    TFuncSymbol* WriteFunc = nullptr;
};

} // namespace cws

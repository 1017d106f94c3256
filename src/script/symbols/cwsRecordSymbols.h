// Records: value types whose fields lie in consecutive cells of whatever holds the record.
#pragma once

#include <cstdint>

#include "script/symbols/cwsCompositeSymbols.h"

namespace cws {

enum TRecordFlag : uint8_t {
    rsfHasInitializer = 0x01,  // a field has a non-constant initializer
    rsfComplete = 0x02,        // the closing end has been read
    rsfImmutable = 0x04,       // nothing sets it yet
    rsfExternal = 0x08,
    rsfNeedsFreshInstance = 0x10,  // a field's type needs a fresh instance per value
};

class TRecordSymbol : public TStructuredTypeSymbol {
public:
    explicit TRecordSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit = nullptr);

    // The name, or "anonymous record".
    UnicodeString ShortText() const override;
    UnicodeString LongText() const override;
    void VerifyComplete(TcwsCompileMessageList& messages) override;
    uint8_t AdoptFlags() const override { return tfHasStructured; }
    std::u16string_view ClassName() const noexcept override { return u"TRecordSymbol"; }

    bool AcceptsValueOf(const TTypeSymbol* other) const override;
    void WriteDefaults(IDataContext& data, int64_t offset) const override;
    bool NeedsFreshInstance() const override { return HasRecordFlag(rsfNeedsFreshInstance); }
    bool IsMultiCell() const override { return true; }

    bool DescribesHostType() const override { return HasRecordFlag(rsfExternal); }
    void MakeSelf(TMethodSymbol& method) override;

    bool IsImmutable() const override { return HasRecordFlag(rsfImmutable); }
    // Class methods of records are static.
    void AdoptMethod(Ref<TMethodSymbol> method) override;
    // At the next free cell.
    void AdoptField(Ref<TFieldSymbol> field) override;
    bool AllowsFields() const override { return true; }
    Ref<TSourceMethodSymbol> MakeMethod(TRoutineKind kind, TcwsVisibility visibility, bool isClassMethod) override;

    bool HasRecordFlag(TRecordFlag flag) const noexcept { return (RecordFlags & flag) != 0; }
    void SetRecordFlag(TRecordFlag flag, bool on = true) noexcept;
    bool IsAnonymous() const noexcept { return Name.isEmpty(); }
    bool IsComplete() const noexcept { return HasRecordFlag(rsfComplete); }

    uint8_t RecordFlags = 0;
};

} // namespace cws

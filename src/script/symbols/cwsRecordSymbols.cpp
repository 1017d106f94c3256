/*
 * Lays out a record type's fields in consecutive cells and keeps the flags derived from them. An
 * adopted field takes the current CellCount as its offset and then enlarges the count, so the
 * order of adoption is the layout. WriteDefaults later follows the field chain and writes at the
 * record's own offset plus the field's. Methods pass through the structured base class, and class
 * methods are then marked static.
 */
#include "script/symbols/cwsRecordSymbols.h"

#include <cassert>

#include "script/runtime/cwsDataContext.h"

namespace cws {

TRecordSymbol::TRecordSymbol(UnicodeString name, TUnitMainSymbol* declaringUnit)
    : TStructuredTypeSymbol(std::move(name), declaringUnit, false) {
    CellCount = 0;
}

UnicodeString TRecordSymbol::ShortText() const {
    return IsAnonymous() ? UnicodeString(u"anonymous record") : Name;
}

UnicodeString TRecordSymbol::LongText() const {
    UnicodeString text = IsAnonymous() ? UnicodeString(u"anonymous record\r\n") : Name + u" = record\r\n";
    for (TSymbol* member : DeclaredMembers()) {
        const auto* field = dynamic_cast<const TFieldSymbol*>(member);
        if (!field) continue;
        const TTypeSymbol* type = field->TypeRef;
        UnicodeString typeName = !type ? UnicodeString(u"???") : type->Name.isEmpty() ? type->ShortText() : type->Name;
        text += u"   " + field->Name + u" : " + typeName + u";\r\n";
    }
    return text + u"end;";
}

void TRecordSymbol::VerifyComplete(TcwsCompileMessageList& messages) { ReportMissingBodies(messages); }

bool TRecordSymbol::AcceptsValueOf(const TTypeSymbol* other) const {
    // Identity decides, not structure: two records with equal fields do not accept each other's
    // values. A null type is refused.
    return other && CoreTypeOf(other->ResolvedType()) == this;
}

void TRecordSymbol::WriteDefaults(IDataContext& data, int64_t offset) const {
    for (const TFieldSymbol* field = FieldChainStart(); field; field = field->ChainNext) {
        // Field offsets count from the start of the record. A record at cell 10 with a field at
        // offset 2 writes that field at cell 12, and a nested record takes 12 as its own base.
        int64_t at = offset + field->CellOffset;
        if (field->InitialValue) data.WriteCellsFrom(at, *field->InitialValue, 0, field->TypeRef->CellCount);
        else field->TypeRef->WriteDefaults(data, at);
    }
}

void TRecordSymbol::MakeSelf(TMethodSymbol& method) {
    // Class methods of records are static: they have no Self.
    if (method.IsClassMethod()) return;
    method.InstallSelf(makeRef<TVarParamSymbol>(u"Self", this, kParamFlagImplicitSelf));
}

void TRecordSymbol::AdoptMethod(Ref<TMethodSymbol> method) {
    TStructuredTypeSymbol::AdoptMethod(method);
    if (method->IsClassMethod()) method->MarkStatic();
}

void TRecordSymbol::AdoptField(Ref<TFieldSymbol> field) {
    assert(field && field->TypeRef);
    TStructuredTypeSymbol::AdoptField(field);
    // The offset is taken before the count grows: fields of 1, 3 and 1 cells get offsets 0, 1 and
    // 4 and leave CellCount at 5.
    field->CellOffset = CellCount;
    CellCount += field->TypeRef->CellCount;
    if (field->InitialExpr) SetRecordFlag(rsfHasInitializer);
    // Passed up from the field's type, so a record that holds a flagged record is flagged too.
    if (field->TypeRef->NeedsFreshInstance()) SetRecordFlag(rsfNeedsFreshInstance);
}

Ref<TSourceMethodSymbol> TRecordSymbol::MakeMethod(TRoutineKind kind, TcwsVisibility visibility, bool isClassMethod) {
    Ref<TSourceMethodSymbol> method = TStructuredTypeSymbol::MakeMethod(kind, visibility, isClassMethod);
    if (isClassMethod) method->MarkStatic();
    return method;
}

void TRecordSymbol::SetRecordFlag(TRecordFlag flag, bool on) noexcept {
    RecordFlags = on ? uint8_t(RecordFlags | flag) : uint8_t(RecordFlags & ~flag);
}

} // namespace cws

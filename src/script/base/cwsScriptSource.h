// Positions in script text and the registry of the source texts one compilation reads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/util/cwsRefCounted.h"
#include "script/util/cwsUnicodeString.h"

namespace cws {

class TSourceFile;

extern const char16_t* const kMainModuleName;  // "*MainModule*"

struct TScriptPos {
    int32_t Line = 0;
    int32_t Col = 0;
    TSourceFile* Source = nullptr;  // not owned

    TScriptPos() = default;
    TScriptPos(TSourceFile* source, int32_t line, int32_t col) : Line(line), Col(col), Source(source) {}

    bool IsSet() const noexcept { return Source && (Line != 0 || Col != 0); }
    bool InMainSource() const noexcept;
    // The " [line: n, column: m]" suffix of messages; empty without a source.
    UnicodeString InfoText() const;
    bool TakeIfSet(const TScriptPos& source) noexcept;
    int CompareTo(const TScriptPos& other) const noexcept;

    friend bool operator==(const TScriptPos& a, const TScriptPos& b) noexcept {
        return a.Line == b.Line && a.Col == b.Col && a.Source == b.Source;
    }
};

inline const TScriptPos NullPos{};

using TScriptPosArray = std::vector<TScriptPos>;

class TSourceFile : public RefCounted {
public:
    UnicodeString SourceName;
    UnicodeString SourceLocation;
    UnicodeString SourceCode;
};

enum class TSourceKind : uint8_t { skMain = 0, skUnit = 1, skInclude = 3 };

struct TScriptSourceItem {
    UnicodeString Reference;
    Ref<TSourceFile> File;
    TSourceKind Kind = TSourceKind::skMain;
};

class TScriptSourceList {
public:
    // An item of the same name (case-insensitive) wins: its file is answered and nothing is added.
    TSourceFile* AddSource(const UnicodeString& name, const UnicodeString& code, TSourceKind kind,
                           const UnicodeString& location = {});
    TScriptSourceItem* FindItem(std::u16string_view name) const;
    int IndexOfName(std::u16string_view name) const;
    void Reset();

    TScriptSourceItem* MainItem() const noexcept { return mainItem_; }
    size_t Count() const noexcept { return items_.size(); }
    TScriptSourceItem& Item(size_t index) const { return *items_[index]; }

private:
    std::vector<std::unique_ptr<TScriptSourceItem>> items_;
    TScriptSourceItem* mainItem_ = nullptr;
};

} // namespace cws

// Indexes the compiler can fill for editor tooling: where each symbol occurs, and the tree of
// source contexts (which symbol and table a stretch of source belongs to).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "script/base/cwsScriptSource.h"
#include "script/base/cwsTokenTypes.h"

namespace cws {

class TSymbol;
class TSymbolTable;

// Routines, array properties and composite types answer the symbols declared inside them.
class INestedSymbols {
public:
    virtual void EachNestedSymbol(const std::function<void(TSymbol*)>& visit) const = 0;

protected:
    ~INestedSymbols() = default;
};

struct TSymbolPosition {
    TScriptPos ScriptPos;
    uint16_t SymbolUsages = 0;  // bit n: usage flag n
};

struct TSymbolPositionList {
    TSymbol* Symbol = nullptr;  // not owned
    std::vector<TSymbolPosition> Positions;
    TSourceFile* SourceFile = nullptr;  // the one file of all positions; nil when they differ
};

class TcwsSymbolDictionary {
public:
    // Positions without a source file or before line 1 are not recorded; a position recorded
    // again for the same symbol gains the new usages.
    void AddSymbol(TSymbol* symbol, const TScriptPos& pos, uint16_t usages);
    const TSymbolPositionList* FindSymbolPosList(const TSymbol* symbol) const;
    // The first position of the symbol carrying usage flag number flag (0 to 15).
    const TSymbolPosition* FindSymbolUsage(const TSymbol* symbol, int flag) const;
    // For every symbol occurring exactly at pos: usages = (usages | setMask) & ~clearMask.
    void ChangeUsageAt(const TScriptPos& pos, uint16_t setMask, uint16_t clearMask);
    // Moves one recorded position, with its usages, from one symbol to another.
    void ReplaceSymbolAt(TSymbol* oldSymbol, TSymbol* newSymbol, const TScriptPos& pos);
    // The symbol and, recursively, the symbols declared inside it.
    void Remove(TSymbol* symbol);

    int Count() const noexcept { return int(lists_.size()); }
    void Clear() noexcept { lists_.clear(); }

private:
    std::unordered_map<const TSymbol*, TSymbolPositionList> lists_;
};

class TcwsSourceContext {
public:
    TcwsSourceContext* Parent = nullptr;
    std::vector<std::unique_ptr<TcwsSourceContext>> SubContexts;
    TScriptPos StartPos;
    TScriptPos EndPos;
    TTokenType Token = ttNone;  // the token that opened it
    TSymbol* ParentSym = nullptr;       // not owned
    TSymbolTable* LocalTable = nullptr;  // not owned
};

class TcwsSourceContextMap {
public:
    // The new context becomes current, as a child of the current one or as a root.
    TcwsSourceContext* OpenContext(const TScriptPos& startPos, TSymbol* parentSym, TTokenType token);
    void CloseContext(const TScriptPos& endPos);
    // Closes only when the current context was opened by that token.
    void CloseContext(const TScriptPos& endPos, TTokenType onlyIfOpenedBy);
    // Closes every open context at one position.
    void CloseEvery(const TScriptPos& endPos);
    // Sets the current context aside (while another source is compiled) and brings it back.
    TcwsSourceContext* SuspendContext();
    void ResumeContext(TcwsSourceContext* context);

    TcwsSourceContext* Current() const noexcept { return current_; }
    int RootCount() const noexcept { return int(roots_.size()); }
    TcwsSourceContext* Root(int index) const noexcept { return roots_[size_t(index)].get(); }

private:
    std::vector<std::unique_ptr<TcwsSourceContext>> roots_;
    TcwsSourceContext* current_ = nullptr;
};

} // namespace cws

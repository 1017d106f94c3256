/*
 * Records where symbols occur and how stretches of source nest. The dictionary keeps one list per
 * symbol, keyed by the symbol's address, in which a script position appears once and gathers
 * usages. The context map builds a tree through a single cursor: opening adds a child below the
 * cursor and moves down to it, closing moves back up. Suspending clears the cursor, so a context
 * opened right after it becomes a root.
 */
#include "script/symbols/cwsSymbolDictionary.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "script/symbols/cwsSymbols.h"

namespace cws {

namespace {

TSymbolPosition* positionAt(TSymbolPositionList& list, const TScriptPos& pos) {
    for (TSymbolPosition& position : list.Positions)
        if (position.ScriptPos == pos) return &position;
    return nullptr;
}

void appendPosition(TSymbolPositionList& list, const TSymbolPosition& position) {
    if (TSymbolPosition* known = positionAt(list, position.ScriptPos)) {
        known->SymbolUsages |= position.SymbolUsages;
        return;
    }
    // Recorded positions have a source, so once SourceFile is null it differs from every later one
    // and stays null: files A, B, A leave null, not A.
    if (list.Positions.empty()) list.SourceFile = position.ScriptPos.Source;
    else if (list.SourceFile != position.ScriptPos.Source) list.SourceFile = nullptr;
    list.Positions.push_back(position);
}

TSourceFile* commonSourceOf(const TSymbolPositionList& list) {
    if (list.Positions.empty()) return nullptr;
    TSourceFile* source = list.Positions.front().ScriptPos.Source;
    // Worked out afresh after a removal, because losing the only position in a second file can
    // bring the list back to one file.
    for (const TSymbolPosition& position : list.Positions)
        if (position.ScriptPos.Source != source) return nullptr;
    return source;
}

// The tokens whose contexts may stay current while a set-aside context comes back: the unit
// and program structure, around which the compiler reads other sources.
[[maybe_unused]] bool allowsResumeOver(TTokenType token) {
    switch (token) {
    case ttUNIT:
    case ttPROGRAM:
    case ttINTERFACE:
    case ttIMPLEMENTATION:
    case ttUSES:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- TcwsSymbolDictionary

void TcwsSymbolDictionary::AddSymbol(TSymbol* symbol, const TScriptPos& pos, uint16_t usages) {
    if (!symbol || pos.Line <= 0 || !pos.Source) return;
    TSymbolPositionList& list = lists_[symbol];
    list.Symbol = symbol;
    appendPosition(list, TSymbolPosition{pos, usages});
}

const TSymbolPositionList* TcwsSymbolDictionary::FindSymbolPosList(const TSymbol* symbol) const {
    auto it = lists_.find(symbol);
    return it == lists_.end() ? nullptr : &it->second;
}

const TSymbolPosition* TcwsSymbolDictionary::FindSymbolUsage(const TSymbol* symbol, int flag) const {
    assert(flag >= 0 && flag < 16);
    const TSymbolPositionList* list = FindSymbolPosList(symbol);
    if (!list) return nullptr;
    for (const TSymbolPosition& position : list->Positions)
        if (position.SymbolUsages & (1u << flag)) return &position;
    return nullptr;
}

void TcwsSymbolDictionary::ChangeUsageAt(const TScriptPos& pos, uint16_t setMask, uint16_t clearMask) {
    // Positions are not indexed by place, so every list is searched. Clearing comes last and wins
    // for a bit that is in both masks.
    for (auto& [symbol, list] : lists_)
        if (TSymbolPosition* position = positionAt(list, pos))
            position->SymbolUsages = uint16_t((position->SymbolUsages | setMask) & ~clearMask);
}

void TcwsSymbolDictionary::ReplaceSymbolAt(TSymbol* oldSymbol, TSymbol* newSymbol, const TScriptPos& pos) {
    auto it = lists_.find(oldSymbol);
    TSymbolPosition* position = it == lists_.end() ? nullptr : positionAt(it->second, pos);
    assert(position && "no such symbol position");
    if (!position) return;
    // Copied before the erase, after which the pointer no longer refers to this position.
    TSymbolPosition moved = *position;
    TSymbolPositionList& oldList = it->second;
    oldList.Positions.erase(oldList.Positions.begin() + (position - oldList.Positions.data()));
    // An emptied list is dropped, so Count covers only symbols that still have a position. The old
    // list is finished with before lists_[newSymbol] below, which may insert and invalidate the
    // iterator.
    if (oldList.Positions.empty()) lists_.erase(it);
    else oldList.SourceFile = commonSourceOf(oldList);
    TSymbolPositionList& newList = lists_[newSymbol];
    newList.Symbol = newSymbol;
    appendPosition(newList, moved);
}

void TcwsSymbolDictionary::Remove(TSymbol* symbol) {
    if (!symbol) return;
    // Only this symbol's list goes; the symbol itself must still be alive, as the next step asks
    // it for its nested symbols.
    lists_.erase(symbol);
    if (const auto* nested = dynamic_cast<const INestedSymbols*>(symbol))
        nested->EachNestedSymbol([this](TSymbol* inner) { Remove(inner); });
}

// ---- TcwsSourceContextMap

TcwsSourceContext* TcwsSourceContextMap::OpenContext(const TScriptPos& startPos, TSymbol* parentSym, TTokenType token) {
    auto context = std::make_unique<TcwsSourceContext>();
    context->Parent = current_;
    context->StartPos = startPos;
    context->Token = token;
    context->ParentSym = parentSym;
    // Taken before ownership moves into the tree. The context is a separate heap object, so this
    // address stays valid when the vector holding it grows.
    TcwsSourceContext* opened = context.get();
    (current_ ? current_->SubContexts : roots_).push_back(std::move(context));
    current_ = opened;
    return opened;
}

void TcwsSourceContextMap::CloseContext(const TScriptPos& endPos) {
    assert(current_ && "no context is open");
    if (!current_) return;
    current_->EndPos = endPos;
    current_ = current_->Parent;
}

void TcwsSourceContextMap::CloseContext(const TScriptPos& endPos, TTokenType onlyIfOpenedBy) {
    if (current_ && current_->Token == onlyIfOpenedBy) CloseContext(endPos);
}

void TcwsSourceContextMap::CloseEvery(const TScriptPos& endPos) {
    while (current_) CloseContext(endPos);
}

// Gives null when no context is open, and ResumeContext accepts that null again.
TcwsSourceContext* TcwsSourceContextMap::SuspendContext() { return std::exchange(current_, nullptr); }

void TcwsSourceContextMap::ResumeContext(TcwsSourceContext* context) {
    assert((!current_ || allowsResumeOver(current_->Token)) && "a context is still open");
    current_ = context;
}

} // namespace cws

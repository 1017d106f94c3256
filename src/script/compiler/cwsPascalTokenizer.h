// The state table of the macro language's tokenizer.
#pragma once

#include <string_view>

#include "script/compiler/cwsTokenizer.h"

namespace cws {

class TPascalTokenizerStateRules : public TTokenizerRules {
public:
    explicit TPascalTokenizerStateRules(TKeywordCase keywordCase = TKeywordCase::kcIgnore);
    TState* InitialState() const override { return start_; }

private:
    TState* start_ = nullptr;
};

} // namespace cws

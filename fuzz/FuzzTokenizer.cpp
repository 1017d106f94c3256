// The tokenizer over any text: every token is read, and a lexical error ends the text as it ends
// a compilation.
#include "FuzzInput.h"

#include "script/base/cwsErrors.h"
#include "script/compiler/cwsPascalTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cws;
    TScriptSourceList sources;
    TSourceFile* file = sources.AddSource(kMainModuleName, plumet::fuzz::Text(plumet::fuzz::Bytes(data, size)), TSourceKind::skMain);
    TcwsCompileMessageList messages;
    TPascalTokenizerStateRules rules(TKeywordCase::kcIgnore);
    auto tokenizer = rules.CreateTokenizer(&messages);
    tokenizer->EnterSource(file);
    try {
        while (tokenizer->MoreTokens()) tokenizer->Discard();
    } catch (const ECompileError&) {
    }
    return 0;
}

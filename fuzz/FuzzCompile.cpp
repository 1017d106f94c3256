// The compiler over any macro, with the units a macro is offered; nothing runs.
#include "FuzzInput.h"

#include "app/MacroHost.h"
#include "editor/MemoryEditorControl.h"
#include "script/runtime/cwsProgram.h"
#include "script/util/cwsMemoryBudget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plumet::TMemoryEditorControl page;
    plumet::TMacroHost host(page);
    cws::TMemoryBudget budget(int64_t(256) << 20);
    cws::TMemoryBudgetScope scope(&budget);
    try {
        cws::Ref<cws::TcwsMainProgram> program = host.Engine.CompileText(plumet::fuzz::Text(plumet::fuzz::Bytes(data, size)));
        (void)program->CompileMessages().InfoText();
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

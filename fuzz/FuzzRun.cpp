// Any macro compiled and run against a small page, as the Run command does, within a time and a
// memory limit.
#include "FuzzInput.h"

#include "app/MacroHost.h"
#include "app/RunCommand.h"
#include "app/RunThread.h"
#include "editor/MemoryEditorControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plumet::TMemoryEditorControl page;
    page.SetText(u"# Title\r\nsome *text*\r\n\r\n- item");
    plumet::TMacroHost host(page);
    host.Engine.Config.TimeoutMilliseconds = 200;
    host.Engine.Config.MaxMemoryMegabytes = 256;
    const cws::UnicodeString macro = plumet::fuzz::Text(plumet::fuzz::Bytes(data, size));
    plumet::RunOnOwnStack(plumet::kMacroStackBytes, [&] {
        try {
            (void)plumet::RunMacro(host.Engine, host.Editor, 0, macro);
        } catch (const std::bad_alloc&) {
        }
    });
    return 0;
}

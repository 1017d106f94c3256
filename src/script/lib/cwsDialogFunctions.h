// ShowMessage and InputBox: the dialogs of the program's host, or printed text and the default
// answer where there is none (plumet-run).
#pragma once

namespace cws {

void RegisterDialogFunctions();

} // namespace cws

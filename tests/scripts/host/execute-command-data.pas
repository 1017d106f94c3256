// ExecuteCommand passes a code only: commands that need a position or a text, and codes the
// control does not know, leave the page as it was.
for var code in [ecGotoXY, ecSelGotoXY, ecString, ecImeStr, ecChar, ecAutoCompletion, ecUserFirst, 65535, 70000] do
  Editor.ExecuteCommand(code);
PrintLn(Format('%d %d [%s]', [Editor.CaretY, Editor.CaretX, Editor.SelText]));

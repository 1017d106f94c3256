// The Api unit's constants: notations and editor commands, passed to ExecuteCommand.
PrintLn(Format('%d %d %d', [NotationMarkdown, NotationPukiWiki, NotationText]));
PrintLn(Format('%d %d %d %d', [ecLeft, ecCancelSelections, ecCaretsAtLineEnds, ecUserFirst]));
PrintLn(Editor.Notation = NotationMarkdown);
Editor.MoveCaret(1, 1);
Editor.ExecuteCommand(ecLineEnd);
PrintLn(Editor.CaretX);
Editor.ExecuteCommand(ecSelectAll);
PrintLn(Editor.SelText);

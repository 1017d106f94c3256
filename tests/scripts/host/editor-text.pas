// Editor.Text reads and replaces the whole page; Insert types at the caret, over no selection.
PrintLn(Length(Editor.Text));
Editor.MoveCaret(2, 8);
Editor.Insert('[here]');
PrintLn(Editor.GetLine(2));
Editor.BeginUndoBlock;
Editor.Text := Editor.Text + #13#10 + 'added';
Editor.EndUndoBlock;
PrintLn(Editor.LineCount);

// The Editor instance reads and changes the page: lines, text, caret and selection.
PrintLn(Editor.LineCount);
PrintLn(Editor.GetLine(1));
PrintLn('[' + Editor.GetLine(0) + '][' + Editor.GetLine(99) + ']');
Editor.SetLine(2, 'Some text');
Editor.InsertLine(1, 'front');
Editor.AppendTextAtLine(2, '!');
Editor.InsertTextAtLineStart(4, '  ');
Editor.DeleteLine(5);
Editor.MoveCaret(3, 5);
PrintLn(Format('%d %d', [Editor.CaretY, Editor.CaretX]));
Editor.SelectRange(3, 1, 3, 5);
PrintLn('[' + Editor.SelText + ']');
Editor.SelText := 'SOME';
Editor.CaretX := 1;
PrintLn(Editor.CaretX);
PrintLn(Editor.Notation);
var same := Editor;
PrintLn(same = Editor);

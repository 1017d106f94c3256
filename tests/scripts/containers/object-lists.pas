// TList compares objects by identity; TStack and TQueue take from the end and from the front.
// The page's lines are reversed through a stack, and numbered through a queue.
type
  TLine = class
    Text: String;
    constructor Create(s: String); begin Text := s; end;
  end;

var a := TLine.Create('a');
var b := TLine.Create('b');
var list := TList.Create;
PrintLn(list.Add(a), ' ', list.Add(b), ' ', list.Add(a));
PrintLn(list.IndexOf(a), ' ', list.IndexOf(TLine.Create('a')), ' ', list.Contains(b));
list.Insert(3, b);
list.Insert(0, nil);
PrintLn(list.Count, ' ', list[0] = nil, ' ', TLine(list[1]).Text);
PrintLn(list.Remove(a), ' ', list.Remove(TObject.Create), ' ', list.Count);
list[0] := b;
list.Items[1] := a;
list.SetItems(2, a);
PrintLn(TLine(list.GetItems(0)).Text, TLine(list[1]).Text, TLine(list[2]).Text, TLine(list[3]).Text);
list.Delete(0);
list -= a;
PrintLn(list.Count, ' ', a in list, ' ', b in list);
list += b;
list.Clear;
PrintLn(list.Count);
for var attempt := 1 to 4 do
  try
    case attempt of
      1: list.Delete(0);
      2: list.Insert(1, a);
      3: list[-1] := a;
      4: PrintLn(list.GetItems(2147483648));
    end;
  except
    on e: Exception do PrintLn(e.Message);
  end;

var stack := TStack.Create;
var queue := TQueue.Create;
for var i := 1 to Editor.LineCount do begin
  stack.Push(TLine.Create(Editor.GetLine(i)));
  queue.Push(TLine.Create(Editor.GetLine(i)));
end;
PrintLn(stack.Count, ' ', TLine(stack.Peek).Text, ' ', TLine(queue.Peek).Text);
var n := 0;
while queue.Count > 0 do begin
  Inc(n);
  Editor.SetLine(n, IntToStr(n) + '. ' + TLine(queue.Pop).Text);
end;
while stack.Count > 0 do Editor.SetLine(Editor.LineCount + 1, TLine(stack.Pop).Text);
try
  queue.Pop;
except
  on e: Exception do PrintLn(e.Message);
end;
stack.Peek;

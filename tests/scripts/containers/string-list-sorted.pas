// A sorted string list: Add finds the place by bisection and Duplicates decides what an equal
// string does; the page's lines come back sorted without repeats.
var list := TStringList.Create;
list.Sorted := True;
PrintLn(list.Add('b'));
PrintLn(list.Add('a'));
PrintLn(list.Add('b'));
PrintLn(list.CommaText);

list.Duplicates := dupError;
try
  list.Add('B');
except
  on e: Exception do PrintLn(e.Message);
end;
list.Duplicates := dupAccept;
PrintLn(list.Add('b'));
PrintLn(list.CommaText);

// Insert, Strings[] := and Move keep a sorted list sorted by refusing.
for var attempt := 1 to 3 do
  try
    case attempt of
      1: list.Insert(0, 'x');
      2: list[0] := 'x';
      3: list.Move(0, 1);
    end;
  except
    on e: Exception do PrintLn(e.Message);
  end;

// Find answers the first of equal strings unless duplicates are accepted.
var index: Integer;
PrintLn(list.Find('b', index), ' ', index);
list.Duplicates := dupIgnore;
PrintLn(list.Find('B', index), ' ', index);
PrintLn(list.Find('ab', index), ' ', index);
PrintLn(list.IndexOf('c'), ' ', list.IndexOf('A'));

// Case: ordinal when case-sensitive, re-sorting a sorted list.
var names := TStringList.Create;
names.CommaText := 'delta,Alpha,charlie,Bravo,alpha';
names.Sort;
PrintLn(names.CommaText);
names.CaseSensitive := True;
names.Sorted := True;
PrintLn(names.CommaText);
names.CaseSensitive := False;
PrintLn(names.CommaText);
PrintLn(names.IndexOf('ALPHA') >= 0);

// Sorting the page's lines, each once.
var lines := TStringList.Create;
lines.Sorted := True;
lines.Text := Editor.Text;
Editor.Text := lines.Text;
PrintLn(lines.Count, ' lines');

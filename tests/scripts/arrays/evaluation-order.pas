// The array is evaluated before the index and the value: code run by them that replaces the
// array variable does not change which array is read or written.
var a: array of Integer = [1, 2, 3];
function Replace: Integer; begin a := [7, 8, 9]; Result := 1; end;
PrintLn(a[Replace]);
PrintLn(a[1]);
a := [1, 2];
var kept := a;
function Drop: Integer; begin a := nil; Result := 5; end;
a[0] := Drop;
PrintLn(Format('%d %d', [kept[0], a.Length]));
a := kept;
a.Add(Drop);
PrintLn(Format('%d %d', [kept.Length, a.Length]));
a := kept;
a[a[0] - 4] += 10;
PrintLn(a[1]);

// new T[n] (several dimensions make arrays of arrays) and concatenation with +; a negative length
// is a run-time error naming its dimension.
var a := new Integer[3];
a[2] := 7;
PrintLn(IntToStr(a.Length) + ' ' + IntToStr(a[2]));
var grid := new String[2, 3];
grid[1][2] := 'x';
PrintLn(IntToStr(grid.Length) + ' ' + IntToStr(grid[0].Length) + ' ' + grid[1][2]);
var b := a + [8, 9] + 10;
PrintLn(IntToStr(b.Length) + ' ' + IntToStr(b[4]) + ' ' + IntToStr(a.Length));
var words := 'a b'.Split(' ') + 'c d'.Split(' ');
PrintLn(words.Join(''));
var n := -1;
var bad := new Integer[n];

// Compile errors of array members and indexes.
var a: array of Integer;
a.Add('text');
a.Clear(1);
a.Swap(1, 2, 3);
a[0, 1] := 2;

// Compile messages of open arrays and array indexes; the last one ends the compilation.
procedure ByValue(x: array of const); begin end;
procedure WithIndices(const x: array [0..1] of const); begin end;
var d: array of Integer;
d['x'] := 1;
var m: array [String] of Integer;
m[1] := 1;
var s: array [1..3] of Integer;
s[0] := 1;
s[4] := 2;
var wide: array [0..3000000000] of Integer;
procedure Search(const x: array of const);
begin
  PrintLn(x.IndexOf(1));
end;

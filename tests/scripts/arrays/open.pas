// Open-array parameters: literals, static arrays and other open arrays passed in, indexing,
// bounds, for ... in, passing on to Format, and an index past the end.
procedure P(const x: array of const);
begin
  Print(Length(x)); Print(' '); Print(x.High); Print(' '); PrintLn(Low(x));
  for var v in x do Print(v, ';');
  PrintLn('');
  if x.Length > 0 then PrintLn(x[0]);
  PrintLn(Format('%d items: %s', [x.Length, 'ok']));
end;
function Sum(const values: array of const): Float;
begin
  for var i := 0 to High(values) do Result += values[i];
end;
procedure F(const fmt: String; const args: array of const);
begin
  PrintLn(Format(fmt, args));
end;
P([1, 'a', 2.5, True]);
P([]);
var s: array [1..3] of Integer = [7, 8, 9];
P(s);
PrintLn(Sum([1, 2, 3.5]));
F('%s-%d', ['x', 42]);
try P([1]); Sum([]); var e := [1]; except on e: Exception do PrintLn(e.Message); end;
procedure Q(const x: array of const);
begin
  PrintLn(x[5]);
end;
try Q([1, 2]); except on e: Exception do PrintLn(e.Message); end;

// x := x + F() reads x before F runs, even where the assignment becomes an increment.
var x := 1;
var s := 'a';

function Bump: Integer;
begin
  x := 10;
  Result := 5;
end;

function Grow: String;
begin
  s := 'zzz';
  Result := 'b';
end;

x := x + Bump();
PrintLn(x);
x := x - Bump();
PrintLn(x);
s := s + Grow();
PrintLn(s);

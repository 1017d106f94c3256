// require and ensure clauses; old gives a value as it was on entry.
function Divide(a, b : Integer) : Integer;
require
   b <> 0;
   a >= 0 : 'a must not be negative';
begin
   Result := a div b;
ensure
   Result * b <= a;
end;

procedure Quick(x : Integer);
begin
   if x > 0 then exit
ensure
   x <> 0;
end;

procedure Bump(var x : Integer; by : Integer);
begin
   x := x + by;
ensure
   x = old x + 1 : 'bumped by one';
end;

PrintLn(Divide(7, 2));
Quick(1);
Quick(-1);
var v := 1;
Bump(v, 1);
PrintLn(v);
Bump(v, 2);
PrintLn('not reached');

procedure Nothing;
begin
end;
function F(a : Integer) : Integer;
require
   True;
   a : 'not a condition';
   a > 0 : 42;
begin
   Result := a;
ensure
   Result > old Nothing;
   Result > old 5;
end;

// Routines nest only in a unit's implementation section: here the inner header ends the
// declarations, and the body is missing its begin.
function Outer(n : Integer) : Integer;
var bonus := 1;
   function Inner(k : Integer) : Integer;
   begin
      Result := k * n + bonus;
   end;
begin
   Result := Inner(3) + 1;
end;

unit Nesting;

interface

function Counter(start: Integer): Integer;
function Outer(n: Integer): Integer;

implementation

function Counter(start: Integer): Integer;
var total: Integer;
   procedure Add(k: Integer);
   begin
      total := total + k + start;
   end;
begin
   total := 0;
   Add(1);
   Add(2);
   Result := total;
end;

function Outer(n: Integer): Integer;
var bonus := 1;
   function Inner(k: Integer): Integer;
      function Deepest: Integer;
      begin
         Result := n + bonus;
      end;
   begin
      Result := k * n + Deepest;
   end;
begin
   Result := Inner(3) + 1;
end;

end.

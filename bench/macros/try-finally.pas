function Add(a, b : Integer) : Integer;
begin
   Result := a + b;
end;

var sum := 0;
var i : Integer;
for i := 1 to 10000000 do
   try
      sum := Add(sum, i);
   finally
      sum := sum - 1;
   end;
PrintLn(sum);

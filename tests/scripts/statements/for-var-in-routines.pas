// A variable declared in a routine's block, or by "for var", is a simple local variable
// of that routine: it can drive a for loop, and each call has its own.
procedure Count;
begin
  for var i := 1 to 2 do PrintLn(i);
  var k: Integer;
  for k := 3 to 4 do PrintLn(k);
  begin
    var m: Integer;
    for m := 5 to 5 do PrintLn(m);
    for var j := 6 to 6 do PrintLn(j);
  end;
end;

function Factorial(n: Integer): Integer;
begin
  var product: Integer := 1;
  for var i := 2 to n do product := product * i;
  // The recursive call must not disturb this call's own locals.
  if n > 1 then Factorial(n - 1);
  Result := product;
end;

Count;
PrintLn(Factorial(5));
for var i := 7 to 8 do PrintLn(i);

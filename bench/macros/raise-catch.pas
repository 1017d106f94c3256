type EStep = class(Exception) end;

procedure Fail(n: Integer);
begin
   raise EStep.Create('step');
end;

var caught := 0;
var i : Integer;
for i := 1 to 100000 do
   try
      Fail(i);
   except
      on E: EStep do Inc(caught);
   end;
PrintLn(caught);

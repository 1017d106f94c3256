type TThing = class end;
raise TThing.Create;
raise 'text';
try
  PrintLn(1);
except
  on E: Integer do PrintLn(2);
end;
var i: Integer;
for i := 1 to 2 do
  try
  finally
    break;
  end;
for i := 1 to 2 do
  try
  finally
    for var j := 1 to 2 do if j = 2 then break;
  end;
procedure P;
begin
  try
  finally
    exit;
  end;
end;
try
except
  on E: Exception do PrintLn(1)
  PrintLn(2);
end;

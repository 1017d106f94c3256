type
  TCounter = class
    FTotal: Integer;
    procedure Add(n: Integer);
  end;
procedure TCounter.Add(n: Integer); begin FTotal := FTotal + n; end;

var c := TCounter.Create;
for var i := 1 to 10000000 do c.Add(i);
PrintLn(c.FTotal);

type
  TCounter<T> = class
    FTotal: T;
    procedure Add(n: T);
  end;
procedure TCounter<T>.Add(n: T); begin FTotal := FTotal + n; end;

var c := TCounter<Integer>.Create;
for var i := 1 to 10000000 do c.Add(i);
PrintLn(c.FTotal);

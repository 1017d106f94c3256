type
  TPoint = class
    X, Y: Integer;
    constructor Create(ax, ay: Integer);
  end;
constructor TPoint.Create(ax, ay: Integer);
begin
  X := ax;
  Y := ay;
end;

var sum := 0;
for var i := 1 to 1000000 do begin
  var p := TPoint.Create(i, 1);
  sum := sum + p.X + p.Y;
  p.Free;
end;
PrintLn(sum);

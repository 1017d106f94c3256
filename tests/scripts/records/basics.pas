// Records: fields with defaults, copies on assignment and when passed by value, var parameters,
// nested records, anonymous records and records returned by functions.
type TPoint = record
  X, Y: Integer;
  Name: String = 'origin';
end;
type TLine = record
  A, B: TPoint;
  Width: Float;
end;
var p: TPoint;
PrintLn(p.Name + ' ' + IntToStr(p.X));
p.X := 3; p.Y := 4; p.Name := 'p';
var q := p;
q.X := 10;
PrintLn(Format('%d %d %s / %d', [p.X, p.Y, p.Name, q.X]));
var l: TLine;
l.A := p;
l.B.Y := 7;
l.B.Name += '!';
PrintLn(Format('%d %d %s %s %g', [l.A.X, l.B.Y, l.A.Name, l.B.Name, l.Width]));
var r: record Left, Right: String; end;
r.Left := 'L';
PrintLn(r.Left + r.Right + '|');
procedure Show(pt: TPoint);
begin
  PrintLn(Format('(%d, %d)', [pt.X, pt.Y]));
  pt.X := 99;
end;
Show(p);
PrintLn(p.X);
procedure Move(var pt: TPoint; dx: Integer);
begin
  pt.X += dx;
end;
Move(p, 5);
PrintLn(p.X);
function Make(x, y: Integer): TPoint;
begin
  Result.X := x;
  Result.Y := y;
end;
var m := Make(1, 2);
PrintLn(Format('%d %d %s', [m.X, m.Y, m.Name]));
function Twice(pt: TPoint): TPoint;
begin
  Result := pt;
  Result.X := pt.X * 2;
end;
PrintLn(Twice(Twice(m)).X + Make(5, 6).Y);
procedure Nested;
var local: TLine;
begin
  local.B := Make(7, 8);
  local.B.X += 1;
  PrintLn(Format('%d %d', [local.B.X, local.B.Y]));
end;
Nested;

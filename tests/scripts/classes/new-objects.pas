type
  TPoint = class
    X, Y: Integer;
    constructor Create(ax, ay: Integer);
  end;
  TPointClass = class of TPoint;
constructor TPoint.Create(ax, ay: Integer); begin X := ax; Y := ay; end;
var p := new TPoint(2, 3);
PrintLn(p.X + p.Y);
var k: TPointClass := TPoint;
var q := new k(5, 6);
PrintLn(q.Y);
var r := new (k)(7, 8);
PrintLn(r.X);
var o := new TObject;
PrintLn(o.ClassName);
var a := new Integer[3];
PrintLn(a.Length);

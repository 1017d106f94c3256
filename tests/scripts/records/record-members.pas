type
  TVec = record
    X, Y: Float;
    const Dims = 2;
    class var Made: Integer;
    function GetLength: Float;
    procedure SetX(v: Float);
    property Length: Float read GetLength;
    property AX: Float read X write SetX;
    class function Make(ax, ay: Float): TVec; static;
  end;
function TVec.GetLength: Float; begin Result := Sqrt(X * X + Y * Y); end;
procedure TVec.SetX(v: Float); begin X := v; end;
class function TVec.Make(ax, ay: Float): TVec;
begin
  Result.X := ax;
  Result.Y := ay;
  Made := Made + 1;
end;
var v := TVec.Make(3, 4);
PrintLn(v.Length);
v.AX := 6;
PrintLn(v.X);
PrintLn(v.AX);
PrintLn(TVec.Dims);
PrintLn(v.Dims);
PrintLn(TVec.Made);

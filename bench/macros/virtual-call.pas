type
  TShape = class
    function Size(n: Integer): Integer; virtual;
  end;
  TSquare = class(TShape)
    function Size(n: Integer): Integer; override;
  end;
function TShape.Size(n: Integer): Integer; begin Result := n; end;
function TSquare.Size(n: Integer): Integer; begin Result := n + 1; end;

var s: TShape := TSquare.Create;
var sum := 0;
for var i := 1 to 10000000 do sum := sum + s.Size(i);
PrintLn(sum);

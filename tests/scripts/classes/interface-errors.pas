type
  IShape = interface
    function Area: Float;
    procedure Draw;
  end;
  TSquare = class(TObject, IShape)
    function Area: Float;
  end;
  TCircle = class
  end;
function TSquare.Area: Float; begin Result := 1; end;
var c := TCircle.Create;
var s: IShape := c;

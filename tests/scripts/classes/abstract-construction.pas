type
  TShape = class
    function Area: Float; virtual; abstract;
  end;
  TSquare = class(TShape)
    function Area: Float; override;
  end;
  TAbs = class abstract
  end;
function TSquare.Area: Float; begin Result := 4; end;
PrintLn(TSquare.Create.Area);
var s := TShape.Create;
var a := TAbs.Create;

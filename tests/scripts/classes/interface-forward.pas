type
  IShape = interface;
  TUser = class
    S: IShape;
  end;
  IShape = interface
    function Area: Float;
  end;
  TSq = class(TObject, IShape)
    function Area: Float;
  end;
function TSq.Area: Float; begin Result := 4; end;
var u := TUser.Create;
u.S := TSq.Create;
PrintLn(u.S.Area);

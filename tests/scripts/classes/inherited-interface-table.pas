// Interface tables inherited from an ancestor carry the descendant's overrides; fields and
// virtual slots follow the order of declaration, whatever the names.
type
  IGreeter = interface
    function Greet: String;
    function Kind: String;
  end;
  TBase = class(TObject, IGreeter)
    Zeta: Integer;
    Alpha: String;
    function Kind: String; virtual;
    function Greet: String; virtual;
  end;
  TChild = class(TBase)
    Mid: Float;
    function Greet: String; override;
  end;
function TBase.Kind: String; begin Result := 'base'; end;
function TBase.Greet: String; begin Result := 'hello from base'; end;
function TChild.Greet: String; begin Result := 'hello from child'; end;
var g: IGreeter := TChild.Create;
PrintLn(g.Greet + ' / ' + g.Kind);
var c := TChild.Create;
c.Zeta := 1;
c.Alpha := 'a';
c.Mid := 2.5;
PrintLn(IntToStr(c.Zeta) + c.Alpha + FloatToStr(c.Mid));
var b: TBase := c;
PrintLn(b.Greet + ' / ' + b.Kind);

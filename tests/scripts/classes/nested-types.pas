// Types declared inside a class, and class properties over class variables and class methods.
type
  TOuter = class
  type
    TInner = class
      Value: Integer;
    end;
    TMode = (mOff, mOn);
  private
    class var FCount: Integer;
    class function GetDouble: Integer;
  public
    Item: TInner;
    Mode: TMode;
    constructor Create;
    class property Count: Integer read FCount write FCount;
    class property Double: Integer read GetDouble;
  end;

class function TOuter.GetDouble: Integer; begin Result := 2 * FCount; end;
constructor TOuter.Create;
begin
  Item := TInner.Create;
  Item.Value := 5;
  Mode := mOn;
  FCount := FCount + 1;
end;

var o := TOuter.Create;
PrintLn(o.Item.Value);
PrintLn(o.Mode.Name);
var i: TOuter.TInner := TOuter.TInner.Create;
i.Value := 9;
PrintLn(i.Value);
TOuter.Create;
PrintLn(TOuter.Count);
TOuter.Count := 10;
PrintLn(o.Count);
PrintLn(TOuter.Double);

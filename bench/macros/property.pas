type
  TCounter = class
  private
    FValue: Integer;
    function GetValue: Integer;
    procedure SetValue(v: Integer);
  public
    property Value: Integer read GetValue write SetValue;
  end;
function TCounter.GetValue: Integer; begin Result := FValue; end;
procedure TCounter.SetValue(v: Integer); begin FValue := v; end;

var c := TCounter.Create;
for var i := 1 to 10000000 do c.Value := c.Value + 1;
PrintLn(c.Value);

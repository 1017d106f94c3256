// A visibility word ends a section of class variables.
type
  TCounter = class
  private
    class var FMade: Integer;
  public
    constructor Create;
    class function Made: Integer;
  end;

constructor TCounter.Create;
begin
  Inc(FMade);
end;

class function TCounter.Made: Integer;
begin
  Result := FMade;
end;

TCounter.Create;
TCounter.Create;
PrintLn(TCounter.Made);

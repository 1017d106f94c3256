type
  TPerson = class
    FName: String;
    FAge: Integer;
  end;
  TPersonHelper = class helper for TPerson
    function Describe: String;
    procedure Birthday;
    function GetYears: Integer;
    property Years: Integer read GetYears;
  end;
  TStringHelper = helper for String
    function Shout: String;
    function Twice(sep: String): String;
  end;
  TIntHelper = helper for Integer
    function Squared: Integer;
  end;
  TPoint = record
    X, Y: Integer;
  end;
  TPointHelper = record helper for TPoint
    function Sum: Integer;
  end;

function TPersonHelper.Describe: String;
begin
  Result := FName + ' (' + IntToStr(FAge) + ')';
end;
procedure TPersonHelper.Birthday;
begin
  FAge := FAge + 1;
end;
function TPersonHelper.GetYears: Integer;
begin
  Result := Self.FAge;
end;
function TStringHelper.Shout: String;
begin
  Result := UpperCase(Self) + '!';
end;
function TStringHelper.Twice(sep: String): String;
begin
  Result := Self + sep + Self;
end;
function TIntHelper.Squared: Integer;
begin
  Result := Self * Self;
end;
function TPointHelper.Sum: Integer;
begin
  Result := X + Y;
end;

var p := TPerson.Create;
p.FName := 'Ann';
p.FAge := 41;
p.Birthday;
PrintLn(p.Describe);
PrintLn(p.Years);
PrintLn('hey'.Shout);
var s := 'ab';
PrintLn(s.Twice('-'));
PrintLn(s.Shout.Twice('/'));
var n := 7;
PrintLn(n.Squared);
var pt: TPoint;
pt.X := 3; pt.Y := 4;
PrintLn(pt.Sum);
PrintLn(s.Length);

// Record methods: declared in the record with or without a body, implemented outside, called on a
// value (which they change through Self) or from each other; overloads.
type TCounter = record
  Count: Integer;
  Name: String;
  procedure Add(n: Integer);
  function Text: String;
  procedure Twice; begin Add(Count); end;
  function Scaled(f: Integer): Integer; overload; begin Result := Count * f; end;
  function Scaled(f: Float): Float; overload; begin Result := Count * f; end;
end;

procedure TCounter.Add(n: Integer);
begin
  Count += n;
end;

function TCounter.Text: String;
begin
  Result := Name + '=' + IntToStr(Self.Count);
end;

var c: TCounter;
c.Name := 'c';
c.Add(2);
c.Add(3);
c.Twice;
PrintLn(c.Text);
PrintLn(c.Scaled(2));
PrintLn(c.Scaled(0.5));
var d := c;
d.Add(1);
PrintLn(c.Text + ' ' + d.Text);

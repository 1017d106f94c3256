type
  TBag = class
    FItems: array of String;
    procedure Add(s: String);
    procedure AddCount(n: Integer);
    function Has(s: String): Boolean;
    class operator += String uses Add;
    class operator += Integer uses AddCount;
    class operator in String uses Has;
  end;
procedure TBag.Add(s: String); begin FItems.Add(s); end;
procedure TBag.AddCount(n: Integer); begin FItems.Add('#' + IntToStr(n)); end;
function TBag.Has(s: String): Boolean; begin Result := FItems.IndexOf(s) >= 0; end;
var b := TBag.Create;
b += 'apple';
b += 'pear';
b += 3;
PrintLn(b.FItems.Length);
PrintLn('pear' in b);
PrintLn('plum' in b);
PrintLn('#3' in b);

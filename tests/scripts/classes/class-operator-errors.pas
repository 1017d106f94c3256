type
  TBag = class
    procedure Add(s: String);
    procedure Two(a, b: String);
    function Has(s: String): Integer;
    class operator += String uses Add;
    class operator += String uses Add;
    class operator in String uses Has;
    class operator -= Integer uses Add;
  end;
procedure TBag.Add(s: String); begin end;
procedure TBag.Two(a, b: String); begin end;
function TBag.Has(s: String): Integer; begin Result := 0; end;
var b := TBag.Create;
b *= 2;

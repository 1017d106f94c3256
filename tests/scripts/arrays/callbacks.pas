// Sort with a comparer, Map, Filter and ForEach with named routines; a comparer that contradicts
// itself gives some order of the same elements.
function ByLength(left, right: String): Integer;
begin
  Result := Length(left) - Length(right);
  if Result = 0 then Result := CompareStr(left, right);
end;
function Shout(v: String): String; begin Result := v.ToUpper + '!'; end;
function Size(v: String): Integer; begin Result := Length(v); end;
function Long(v: String): Boolean; begin Result := Length(v) > 3; end;
procedure Show(v: String); begin Print(v + ' '); end;
var words := 'pear fig banana kiwi apple date'.Split(' ');
words.Sort(ByLength);
PrintLn(words.Join(','));
PrintLn(words.Map(Shout).Join(','));
var sizes := words.Map(Size);
var total := 0;
for var z in sizes do total := total * 10 + z;
PrintLn(total);
PrintLn(words.Filter(Long).Join(','));
words.ForEach(Show);
PrintLn('');
function Desc(left, right: Integer): Integer; begin Result := right - left; end;
var n: array of Integer := [5, 3, 9, 1, 7, 3];
function AsText(v: Integer): String; begin Result := IntToStr(v); end;
PrintLn(n.Sort(Desc).Map(AsText).Join(' '));
var none: array of String;
none.Sort(ByLength);
PrintLn(none.Map(Shout).Length);
function Whim(left, right: Integer): Integer; begin Result := RandomInt(3) - 1; end;
var many: array of Integer;
for var i := 1 to 500 do many.Add(i);
many.Sort(Whim);
var check := 0;
for var m in many do check += m;
PrintLn(IntToStr(many.Length) + ' ' + IntToStr(check));

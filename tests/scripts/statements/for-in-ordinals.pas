// for ... in over an enumeration type runs from its lowest to its highest value; over a set it
// visits the values the set holds, in order.
type TColor = (Red, Green, Blue);
type TColors = set of TColor;
for var c in TColor do PrintLn(c.Name);
var s: TColors := [Blue, Red];
for var c in s do PrintLn(c.Name);
function Warm: TColors;
begin
  Result := [Red, Green];
end;
for var c in Warm do begin
  if c = Red then continue;
  PrintLn('warm ' + c.Name);
end;
type TGap = (ga = 2, gb = 5);
for var g in TGap do Print(Ord(g));
PrintLn('');
var k: TColor;
for k in TColor do if k = Green then break;
PrintLn(k.Name);

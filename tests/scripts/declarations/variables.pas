var i: Integer;
var f: Float;
var s: String;
var b: Boolean;
var v: Variant;
PrintLn(i, ' ', f, ' [', s, '] ', b, ' [', v, ']');
var a, c: Integer;
a := 1;
PrintLn(a, c);
var n := 7;
var x = 2.5;
var t: String := 'typed';
var w: Float = 3;
var u: Variant := n;
PrintLn(n, ' ', x, ' ', t, ' ', w, ' ', u);
var depth := 'outer';
begin
  var depth := 'inner';
  var only := 1;
  PrintLn(depth, ' ', only);
end;
PrintLn(depth);
if n > 0 then begin
  var local: Integer;
  local += n;
  PrintLn('local ', local);
end;
// A default initialisation runs once, when the program starts; an initialiser runs where it stands.
for var k := 1 to 3 do begin
  var kept: Integer;
  var reset := 0;
  kept += k;
  reset += k;
  Print(kept, '/', reset, ' ');
end;
PrintLn;

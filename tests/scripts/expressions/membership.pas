// x in [labels] tests the labels as a case statement does: values and ranges, tried in order.
var x := 5;
PrintLn(x in [1, 3..5]);
PrintLn(x not in [1, 3..5]);
for var probe in [-1, 0, 1, 31, 32, 40, 100] do Print(Ord(probe in [0, 1, 30..31]));
PrintLn('');
PrintLn(x in [1, 100]);
PrintLn(x in []);
var s := 'b';
PrintLn(s in ['a', 'b']);
PrintLn(s in ['a'..'c', 'x']);
PrintLn('z' in ['a'..'c', 'x']);
type TColor = (Red, Green, Blue);
var c := Green;
PrintLn(c in [Red, Green]);
PrintLn(c in [Blue]);
var v: Variant := 3;
PrintLn(v in [1..4]);
PrintLn(v in ['3']);
function Limit: Integer; begin PrintLn('limit read'); Result := 10; end;
PrintLn(x in [0..Limit]);
// A string in a string: contained somewhere; the empty string nowhere.
PrintLn('ell' in 'hello');
var e := '';
PrintLn(e in 'abc');
PrintLn('x' not in 'hello');
// A class reference or an object asked about an interface.
type IShape = interface end;
type TSquare = class(TObject, IShape) end;
type TPlain = class end;
var sq := TSquare.Create;
PrintLn(sq implements IShape);
PrintLn(TSquare implements IShape);
PrintLn(TPlain implements IShape);
var none: TClass := nil;
PrintLn(none implements IShape);

// Elements passed to var parameters are changed in place, whatever the element kind; a callee that
// shrinks the array gets a bounds error instead of writing past the end.
type TPoint = record X, Y: Integer; end;
procedure Twice(var n: Integer); begin n := n * 2; end;
procedure Shout(var s: String); begin s := s + '!'; end;
procedure Move(var p: TPoint); begin p.X += 10; p.Y := -1; end;
var ints: array of Integer = [1, 2, 3];
Twice(ints[1]);
Inc(ints[2], 5);
PrintLn(Format('%d %d %d', [ints[0], ints[1], ints[2]]));
var words: array of String = ['a', 'b'];
Shout(words[0]);
PrintLn(words[0] + words[1]);
var pts: array of TPoint;
pts.SetLength(2);
Move(pts[1]);
PrintLn(Format('%d %d', [pts[1].X, pts[1].Y]));
var nested: array of array of Integer = [[1], [2, 3]];
Twice(nested[1][1]);
PrintLn(nested[1][1]);
procedure ClearThenWrite(var n: Integer); begin ints.Clear; n := 99; end;
try ClearThenWrite(ints[2]); except on e: Exception do PrintLn(e.Message); end;
PrintLn(ints.Length);
procedure ShrinkThenWrite(var p: TPoint); begin pts.SetLength(1); p.X := 5; end;
try ShrinkThenWrite(pts[1]); except on e: Exception do PrintLn(e.Message); end;
function Shrink: Integer; begin pts.Clear; Result := 7; end;
pts.SetLength(3);
try pts[2].X := Shrink; except on e: Exception do PrintLn(e.Message); end;
PrintLn(pts.Length);

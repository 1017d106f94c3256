// Arrays are shared by reference: assigning nil or [] gives the variable a new empty array and
// leaves the arrays shared with it intact, while Clear empties the shared array itself.
var a: array of Integer = [1, 2, 3];
var b := a;
a := nil;
PrintLn(Format('%d %d', [a.Length, b.Length]));
a := b;
a := [];
PrintLn(Format('%d %d', [a.Length, b.Length]));
a := b;
a.Clear;
PrintLn(Format('%d %d', [a.Length, b.Length]));
// Adding an array to itself takes its length first.
var c: array of Integer = [1, 2];
c.Add(c);
c.Add(c, c);
PrintLn(c.Map(IntToStr).Join(','));
var fixed: array [0..1] of Integer = [7, 8];
var floats: array of Float;
floats.Add(fixed, [1, 2], 0.5);
PrintLn(floats.Map(FloatToStr).Join(' '));
var nested: array of array of Integer;
nested.Add(c.Copy(0, 2), [3]);
PrintLn(Format('%d %d', [nested.Length, nested[1][0]]));
// Callbacks that change the array never reach past its current end.
var d: array of Integer = [1, 2, 3, 4];
var seen := 0;
d.ForEach(procedure(v: Integer) begin seen += v; d.SetLength(1); end);
PrintLn(Format('%d %d', [seen, d.Length]));
d := [1, 2, 3, 4];
var m := d.Map(function(v: Integer): Integer begin d.Clear; Result := v * 10; end);
PrintLn(Format('%d %d', [m.Length, d.Length]));
d := [1, 2, 3, 4];
var f := d.Filter(function(v: Integer): Boolean begin d.Add(v); Result := v > 1; end);
PrintLn(Format('%d %d %s', [f.Length, d.Length, f.Map(IntToStr).Join(',')]));
d := [5, 3, 9, 1];
d.Sort(function(l, r: Integer): Integer begin d.SetLength(2); Result := l - r; end);
PrintLn(d.Map(IntToStr).Join(','));
// Reading a missing key gives the default and adds nothing.
var ages: array [String] of Integer;
ages['ann'] := 31;
PrintLn(Format('%d %d %d', [ages['bob'], ages.Count, Ord('bob' in ages)]));

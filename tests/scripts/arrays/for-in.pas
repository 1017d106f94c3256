// for ... in over dynamic arrays and array literals: the element before each body, break and
// continue, arrays of records, an empty array, a loop inside a routine.
var a := StrSplit('x,y,z', ',');
for var s in a do PrintLn(s);
var total := 0;
for var n in [1, 2, 3] do total += n;
PrintLn(total);
var word: String;
for word in 'a b c'.Split(' ') do begin
  if word = 'b' then continue;
  PrintLn(word);
end;
type TP = record X: Integer; end;
var ps: array of TP;
ps.SetLength(2);
ps[1].X := 7;
for var p in ps do PrintLn(p.X);
var empty: array of String;
for var e in empty do PrintLn('never');
procedure Each;
begin
  for var q in StrSplit('1|2', '|') do PrintLn('in routine ' + q);
end;
Each;
begin
  var r: TP;
  r.X := 3;
  PrintLn(r.X);
end;

// Associative arrays: reading a missing key gives the default, writing inserts, in, Keys, Delete,
// Clear and Count, with many keys deleted again.
var counts: array [String] of Integer;
for var w in 'the cat and the hat and the bat'.Split(' ') do
  counts[w] := counts[w] + 1;
PrintLn(Format('%d %d %d %d', [counts['the'], counts['and'], counts['cat'], counts['dog']]));
PrintLn(counts.Length);
PrintLn(BoolToStr('cat' in counts) + ' ' + BoolToStr('dog' in counts) + ' ' + IntToStr(counts.Count));
var keys := counts.Keys;
keys.Sort;
PrintLn(keys.Join(','));
PrintLn(BoolToStr(counts.Delete('cat')) + BoolToStr(counts.Delete('cat')) + ' ' + IntToStr(counts.Length));
counts['hat'] += 10;
PrintLn(counts['hat']);
var names: array [Integer] of String;
names[3] := 'three';
names[-1] := 'minus';
PrintLn(names[3] + names[-1] + '[' + names[7] + ']');
counts.Clear;
PrintLn(counts.Count);
var big: array [Integer] of Integer;
for var i := 1 to 1000 do big[i * 7] := i;
var sum := 0;
for var k in big.Keys do sum += big[k];
PrintLn(IntToStr(big.Count) + ' ' + IntToStr(sum));
for var i := 1 to 1000 do if i mod 2 = 0 then big.Delete(i * 7);
sum := 0;
for var k in big.Keys do sum += big[k];
PrintLn(IntToStr(big.Count) + ' ' + IntToStr(sum) + ' ' + IntToStr(big[7]) + ' ' + IntToStr(big[14]));

// The random routines draw from the execution's xorshift generator: after SetRandSeed the
// sequence is fixed, so these values are the same in every execution.
SetRandSeed(42);
PrintLn('RandSeed after SetRandSeed(42): ', RandSeed);
var i: Integer;
for i := 1 to 5 do
  PrintLn('Random: ', Random);
for i := 1 to 5 do
  PrintLn('RandomInt(100): ', RandomInt(100));
for i := 1 to 3 do
  PrintLn('RandG(10, 2): ', RandG(10, 2));

// The same seed gives the same sequence again.
SetRandSeed(42);
var first := Random;
var second := Random;
SetRandSeed(42);
PrintLn('repeated: ', (Random = first) and (Random = second));

// SetRandSeed(RandSeed) leaves the generator where it was.
SetRandSeed(7);
var skipped := Random;
SetRandSeed(RandSeed);
var next := Random;
SetRandSeed(7);
skipped := Random;
PrintLn('SetRandSeed(RandSeed) keeps the sequence: ', Random = next);

// A state of 0 is replaced by the default constant, which RandSeed shows as 0.
SetRandSeed($0139408DCBBF7A44);
PrintLn('RandSeed after SetRandSeed($0139408DCBBF7A44): ', RandSeed);
var fromMask := Random;
SetRandSeed(0);
PrintLn('RandSeed after SetRandSeed(0): ', RandSeed);
PrintLn('same draw: ', Random = fromMask);

// RandomInt with a range that is not positive.
SetRandSeed(3);
PrintLn('RandomInt(0): ', RandomInt(0));
PrintLn('RandomInt(-10): ', RandomInt(-10));
PrintLn('RandomInt(1): ', RandomInt(1));

// Randomize takes a new seed from the clock; draws stay in range.
Randomize;
PrintLn('Randomize changed the seed: ', RandSeed <> 3);
var inRange := True;
for i := 1 to 1000 do begin
  var r := Random;
  var n := RandomInt(6);
  if (r < 0) or (r >= 1) or (n < 0) or (n > 5) then inRange := False;
end;
PrintLn('1000 draws in range: ', inRange);

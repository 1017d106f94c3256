// IndexOf and Contains on static arrays, from the low bound or a given index.
var a: array [1..4] of String := ['x', 'y', 'x', 'z'];
PrintLn(IntToStr(a.IndexOf('x')) + ' ' + IntToStr(a.IndexOf('x', 2)) + ' ' + IntToStr(a.IndexOf('q')) + ' ' + BoolToStr(a.Contains('z')) + BoolToStr(a.Contains('w')));
const Primes: array [0..3] of Integer = [2, 3, 5, 7];
PrintLn(Primes.IndexOf(5));
PrintLn(Primes.Contains(4));

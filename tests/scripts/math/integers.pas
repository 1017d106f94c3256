// Integer functions and bits: 64-bit values, wrap-around instead of overflow.
var lo := Low(Integer);
var hi := High(Integer);
PrintLn('Odd(3) = ', Odd(3), ', Odd(-3) = ', Odd(-3), ', Odd(0) = ', Odd(0), ', Odd(Low(Integer)) = ', Odd(lo));
PrintLn('TestBit(5, 2) = ', TestBit(5, 2), ', TestBit(5, 1) = ', TestBit(5, 1), ', TestBit(5, 0) = ', TestBit(5, 0));
PrintLn('TestBit(Low(Integer), 63) = ', TestBit(lo, 63), ', TestBit(-1, 63) = ', TestBit(-1, 63));
// A bit number outside 0..63 is no bit, whatever its low 32 bits say.
PrintLn('TestBit(5, 64) = ', TestBit(5, 64), ', TestBit(5, -1) = ', TestBit(5, -1), ', TestBit(5, $100000002) = ', TestBit(5, $100000002));
PrintLn('PopCount(0) = ', PopCount(0), ', PopCount(255) = ', PopCount(255), ', PopCount(-1) = ', PopCount(-1), ', PopCount(Low(Integer)) = ', PopCount(lo));
PrintLn('Sqr(12) = ', Sqr(12), ', Sqr(-3) = ', Sqr(-3), ', Sqr(3037000500) = ', Sqr(3037000500), ', Sqr(Low(Integer)) = ', Sqr(lo));
var q, r: Integer;
DivMod(7, 2, q, r);
PrintLn('DivMod(7, 2) = ', q, ' ', r);
DivMod(-7, 2, q, r);
PrintLn('DivMod(-7, 2) = ', q, ' ', r);
DivMod(7, -2, q, r);
PrintLn('DivMod(7, -2) = ', q, ' ', r);
DivMod(-7, -2, q, r);
PrintLn('DivMod(-7, -2) = ', q, ' ', r);
DivMod(lo, -1, q, r);
PrintLn('DivMod(Low(Integer), -1) = ', q, ' ', r);
DivMod(lo, hi, q, r);
PrintLn('DivMod(Low(Integer), High(Integer)) = ', q, ' ', r);
PrintLn('Gcd(12, 18) = ', Gcd(12, 18), ', Gcd(4, -6) = ', Gcd(4, -6), ', Gcd(-4, 6) = ', Gcd(-4, 6), ', Gcd(0, 0) = ', Gcd(0, 0));
PrintLn('Gcd(0, 5) = ', Gcd(0, 5), ', Gcd(5, 0) = ', Gcd(5, 0), ', Gcd(Low(Integer), 0) = ', Gcd(lo, 0), ', Gcd(Low(Integer), -1) = ', Gcd(lo, -1));
PrintLn('Gcd(Low(Integer), Low(Integer)) = ', Gcd(lo, lo), ', Gcd(High(Integer), 7) = ', Gcd(hi, 7));
PrintLn('Lcm(4, 6) = ', Lcm(4, 6), ', Lcm(0, 5) = ', Lcm(0, 5), ', Lcm(0, 0) = ', Lcm(0, 0), ', Lcm(-4, 6) = ', Lcm(-4, 6));
PrintLn('Lcm(Low(Integer), -1) = ', Lcm(lo, -1), ', Lcm(High(Integer), 2) = ', Lcm(hi, 2));
PrintLn('LeastFactor(1) = ', LeastFactor(1), ', LeastFactor(0) = ', LeastFactor(0), ', LeastFactor(-9) = ', LeastFactor(-9));
PrintLn('LeastFactor(2) = ', LeastFactor(2), ', LeastFactor(9) = ', LeastFactor(9), ', LeastFactor(25) = ', LeastFactor(25), ', LeastFactor(49) = ', LeastFactor(49));
PrintLn('LeastFactor(97) = ', LeastFactor(97), ', LeastFactor(1000003 * 1000033) = ', LeastFactor(1000003 * 1000033));
var n: Integer;
Print('primes from -7 to 40:');
for n := -7 to 40 do
  if IsPrime(n) then Print(' ', n);
PrintLn('');
PrintLn('IsPrime(25) = ', IsPrime(25), ', IsPrime(2147483647) = ', IsPrime(2147483647), ', IsPrime(1000003 * 1000033) = ', IsPrime(1000003 * 1000033));
PrintLn('Factorial(0) = ', Factorial(0), ', Factorial(1) = ', Factorial(1), ', Factorial(-5) = ', Factorial(-5), ', Factorial(Low(Integer)) = ', Factorial(lo));
PrintLn('Factorial(5) = ', Factorial(5), ', Factorial(12) = ', Factorial(12), ', Factorial(13) = ', Factorial(13));
PrintLn('Factorial(20) = 2432902008176640000: ', Factorial(20) = 2432902008176640000.0, ', Trunc(Factorial(20)) = ', Trunc(Factorial(20)));
PrintLn('Factorial(170) = ', Factorial(170), ', Factorial(171) = ', Factorial(171));
// The whole 64-bit argument counts: its low 32 bits alone would be 3.
PrintLn('Factorial($100000003) = ', Factorial($100000003), ', Factorial(High(Integer)) = ', Factorial(hi));

// Rounding and conversion, evaluated at run time.
var big := 1e19;
var one := 1.0;
PrintLn('Int(2.7) = ', Int(2.7 * one), ', Int(-2.7) = ', Int(-2.7 * one));
PrintLn('Frac(2.75) = ', Frac(2.75 * one), ', Frac(-2.75) = ', Frac(-2.75 * one), ', Frac(3) = ', Frac(3 * one));
PrintLn('Trunc(2.7) = ', Trunc(2.7 * one), ', Trunc(-2.7) = ', Trunc(-2.7 * one));
PrintLn('Round(2.5) = ', Round(2.5 * one), ', Round(-2.5) = ', Round(-2.5 * one), ', Round(3.5) = ', Round(3.5 * one));
PrintLn('Round(0.5) = ', Round(0.5 * one), ', Round(-0.5) = ', Round(-0.5 * one), ', Round(1.5) = ', Round(1.5 * one));
PrintLn('Round(2.4999999999999996) = ', Round(2.4999999999999996 * one), ', Round(-3.7) = ', Round(-3.7 * one));
PrintLn('Floor(2.5) = ', Floor(2.5 * one), ', Floor(-0.5) = ', Floor(-0.5 * one), ', Floor(-3) = ', Floor(-3 * one));
PrintLn('Ceil(0.5) = ', Ceil(0.5 * one), ', Ceil(-0.5) = ', Ceil(-0.5 * one), ', Ceil(3) = ', Ceil(3 * one));
// Floor and Ceil keep all 64 bits (the Part's 32-bit computation would give -1294967296 here).
PrintLn('Floor(3000000000.5) = ', Floor(3000000000.5 * one), ', Floor(-3000000000.5) = ', Floor(-3000000000.5 * one));
PrintLn('Ceil(3000000000.5) = ', Ceil(3000000000.5 * one), ', Ceil(-3000000000.5) = ', Ceil(-3000000000.5 * one));
PrintLn('Floor(1e18) = ', Floor(1e18 * one), ', Ceil(-4503599627370495.5) = ', Ceil(-4503599627370495.5 * one));
// Beyond the 64-bit range (and NaN, infinities) Trunc, Round, Floor and Ceil give Low(Integer).
PrintLn('Trunc(1e19) = ', Trunc(big), ', Trunc(-1e19) = ', Trunc(-big));
PrintLn('Round(1e19) = ', Round(big), ', Floor(1e19) = ', Floor(big), ', Ceil(-1e19) = ', Ceil(-big));
PrintLn('Trunc(9223372036854774784) = ', Trunc(9223372036854774784 * one));
PrintLn('Trunc(9223372036854775808) = ', Trunc(9223372036854775808.0 * one));
PrintLn('Trunc(-9223372036854775808) = ', Trunc(-9223372036854775808.0 * one));
PrintLn('Unsigned32(-1) = ', Unsigned32(-1), ', Unsigned32($123456789) = ', Unsigned32($123456789), ', Unsigned32(7) = ', Unsigned32(7));
PrintLn('Sign(2.5) = ', Sign(2.5 * one), ', Sign(-2.5) = ', Sign(-2.5 * one), ', Sign(0.0) = ', Sign(0 * one), ', Sign(-0.0) = ', Sign(-0.0 * one));
PrintLn('Sign(7) = ', Sign(7), ', Sign(-7) = ', Sign(-7), ', Sign(0) = ', Sign(0), ', Sign(Low(Integer)) = ', Sign(Low(Integer)));
PrintLn('Abs(-2.5) = ', Abs(-2.5 * one), ', Abs(2.5) = ', Abs(2.5 * one));
PrintLn('Abs(-7) = ', Abs(-7), ', Abs(7) = ', Abs(7), ', Abs(Low(Integer)) = ', Abs(Low(Integer)), ', Abs(-High(Integer)) = ', Abs(-High(Integer)));
var v: Variant := -3;
PrintLn('Abs(Variant -3) = ', Abs(v));
v := '-1.25';
PrintLn('Abs(Variant ''-1.25'') = ', Abs(v));
v := True;
PrintLn('Abs(Variant True) = ', Abs(v));
v := Unassigned;
PrintLn('Abs(Unassigned) = ', Abs(v));
PrintLn('DegToRad(90) = ', DegToRad(90 * one), ', RadToDeg(-Pi / 2) = ', RadToDeg(-Pi / 2));

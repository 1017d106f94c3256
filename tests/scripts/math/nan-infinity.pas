// NaN, infinities and negative zero: no float function raises an error.
var one := 1.0;
var zero := 0.0;
var notANumber := NaN;
var inf := Infinity;
PrintLn('NaN = ', notANumber, ', Infinity = ', inf, ', -Infinity = ', -inf);
PrintLn('IsNaN: ', IsNaN(notANumber), ' ', IsNaN(inf), ' ', IsNaN(one));
PrintLn('IsInfinite: ', IsInfinite(notANumber), ' ', IsInfinite(inf), ' ', IsInfinite(-inf), ' ', IsInfinite(one));
PrintLn('IsFinite: ', IsFinite(notANumber), ' ', IsFinite(inf), ' ', IsFinite(-inf), ' ', IsFinite(one), ' ', IsFinite(-0.0 * one));
// The NaN of NaN has its sign bit set: Sign reads the bit, Abs clears it, negation flips it.
PrintLn('Sign(NaN) = ', Sign(notANumber), ', Sign(-NaN) = ', Sign(-notANumber), ', Sign(Abs(NaN)) = ', Sign(Abs(notANumber)));
PrintLn('Sign(Infinity) = ', Sign(inf), ', Sign(-Infinity) = ', Sign(-inf));
// Max and Min answer their second argument unless the comparison holds, so NaN is kept only
// when it comes second.
PrintLn('Max(NaN, 1) = ', Max(notANumber, one), ', Max(1, NaN) = ', Max(one, notANumber));
PrintLn('Min(NaN, 1) = ', Min(notANumber, one), ', Min(1, NaN) = ', Min(one, notANumber));
PrintLn('Max(Infinity, 1) = ', Max(inf, one), ', Min(-Infinity, 1) = ', Min(-inf, one));
PrintLn('CompareNum(NaN, 1.0) = ', CompareNum(notANumber, one), ', CompareNum(1.0, NaN) = ', CompareNum(one, notANumber), ', CompareNum(NaN, NaN) = ', CompareNum(notANumber, notANumber));
PrintLn('CompareNum(NaN, 1) = ', CompareNum(notANumber, 1), ', CompareNum(1, NaN) = ', CompareNum(1, notANumber));
PrintLn('Clamp(NaN, 0, 1) = ', Clamp(notANumber, 0, 1), ', Clamp(Infinity, 0, 1) = ', Clamp(inf, 0, 1), ', Clamp(1, NaN, NaN) = ', Clamp(one, notANumber, notANumber));
PrintLn('Ln(0) = ', Ln(zero), ', Ln(-1) = ', Ln(-one), ', Sqrt(-1) = ', Sqrt(-one), ', Log10(0) = ', Log10(zero), ', Log2(-1) = ', Log2(-one));
PrintLn('Exp(1000) = ', Exp(1000 * one), ', Exp(-1000) = ', Exp(-1000 * one), ', Exp(-Infinity) = ', Exp(-inf));
PrintLn('ArcSin(2) = ', ArcSin(2 * one), ', ArcCos(-2) = ', ArcCos(-2 * one), ', ArcCosh(0.5) = ', ArcCosh(0.5 * one), ', ArcTanh(2) = ', ArcTanh(2 * one));
PrintLn('Sin(Infinity) = ', Sin(inf), ', Tanh(Infinity) = ', Tanh(inf), ', ArcTan(Infinity) = ', ArcTan(inf));
PrintLn('Hypot(NaN, 1) = ', Hypot(notANumber, one), ', Hypot(1, NaN) = ', Hypot(one, notANumber), ', Hypot(Infinity, 1) = ', Hypot(inf, one));
PrintLn('Power(-8, 1/3) = ', Power(-8 * one, 1 / (3 * one)), ', Power(2, Infinity) = ', Power(2 * one, inf), ', Power(0.5, Infinity) = ', Power(0.5 * one, inf));
PrintLn('Power(NaN, 0) = ', Power(notANumber, zero), ', Power(0, -1) = ', Power(zero, -one), ', Power(2, NaN) = ', Power(2 * one, notANumber), ', Power(1e300, 2) = ', Power(1e300 * one, 2));
PrintLn('IntPower(0, -1) = ', IntPower(zero, -1), ', IntPower(10, 400) = ', IntPower(10 * one, 400), ', IntPower(10, -400) = ', IntPower(10 * one, -400));
PrintLn('Sqr(1e200) = ', Sqr(1e200 * one), ', Sqr(NaN) = ', Sqr(notANumber), ', Factorial(171) = ', Factorial(171));
PrintLn('Int(Infinity) = ', Int(inf), ', Frac(Infinity) = ', Frac(inf), ', Int(NaN) = ', Int(notANumber), ', Frac(NaN) = ', Frac(notANumber));
PrintLn('Trunc(NaN) = ', Trunc(notANumber), ', Round(Infinity) = ', Round(inf), ', Floor(-Infinity) = ', Floor(-inf), ', Ceil(NaN) = ', Ceil(notANumber));
PrintLn('Abs(-Infinity) = ', Abs(-inf), ', DegToRad(Infinity) = ', DegToRad(inf), ', Cotan(0) = ', Cotan(zero));
// Negative zero shows through a division.
var negZero := -0.0 * one;
PrintLn('1 / -0.0 = ', one / negZero, ', Sign(-0.0) = ', Sign(negZero), ', 1 / Abs(-0.0) = ', one / Abs(negZero));
PrintLn('1 / Int(-0.5) = ', one / Int(-0.5 * one), ', 1 / Frac(-2.0) = ', one / Frac(-2 * one), ', 1 / Sqr(-0.0) = ', one / Sqr(negZero));
PrintLn('1 / Max(0.0, -0.0) = ', one / Max(zero, negZero), ', 1 / Max(-0.0, 0.0) = ', one / Max(negZero, zero));
PrintLn('1 / Clamp(-0.0, 0, 1) = ', one / Clamp(negZero, 0, 1), ', 1 / Sin(-0.0) = ', one / Sin(negZero), ', 1 / Sqrt(-0.0) = ', one / Sqrt(negZero));
PrintLn('1 / DegToRad(-0.0) = ', one / DegToRad(negZero), ', 1 / ArcTanh(-0.0) = ', one / ArcTanh(negZero), ', 1 / ArcSinh(-0.0) = ', one / ArcSinh(negZero));

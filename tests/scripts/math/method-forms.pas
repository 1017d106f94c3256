// The method names: a registration with one makes the function a method of its first
// parameter's type, called with the remaining arguments.
var f := 2.25;
var g := -2.5;
var i := 12;
var k := -7;
PrintLn('f.Sqr = ', f.Sqr, ', f.Sqrt = ', f.Sqrt, ', i.Sqr = ', i.Sqr);
PrintLn('f.Power(2) = ', f.Power(2), ', f.Power(0.5) = ', f.Power(0.5), ', f.LogN(3.375) = ', f.LogN(3.375));
PrintLn('g.Int = ', g.Int, ', g.Fraction = ', g.Fraction, ', g.Floor = ', g.Floor, ', g.Ceiling = ', g.Ceiling);
PrintLn('g.Truncate = ', g.Truncate, ', g.Round = ', g.Round, ', g.Abs = ', g.Abs, ', g.Sign = ', g.Sign);
PrintLn('k.Abs = ', k.Abs, ', k.Sign = ', k.Sign, ', k.IsOdd = ', k.IsOdd, ', i.IsOdd = ', i.IsOdd);
PrintLn('k.Unsigned32 = ', k.Unsigned32, ', i.PopCount = ', i.PopCount, ', i.TestBit(2) = ', i.TestBit(2), ', i.TestBit(0) = ', i.TestBit(0));
PrintLn('i.Max(20) = ', i.Max(20), ', i.Min(20) = ', i.Min(20), ', f.Max(3.5) = ', f.Max(3.5), ', f.Min(3.5) = ', f.Min(3.5));
PrintLn('i.Clamp(1, 10) = ', i.Clamp(1, 10), ', f.Clamp(2.5, 3) = ', f.Clamp(2.5, 3));
PrintLn('i.Compare(12) = ', i.Compare(12), ', i.Compare(12.5) = ', i.Compare(12.5), ', f.Compare(2) = ', f.Compare(2), ', f.Compare(2.25) = ', f.Compare(2.25));
PrintLn('i.IsPrime = ', i.IsPrime, ', i.LeastFactor = ', i.LeastFactor, ', i.Factorial = ', i.Factorial);
PrintLn('f.Exp = ', f.Exp, ', f.Ln = ', f.Ln, ', f.Log2 = ', f.Log2, ', f.Log10 = ', f.Log10);
PrintLn('f.IsNaN = ', f.IsNaN, ', f.IsInfinite = ', f.IsInfinite, ', f.IsFinite = ', f.IsFinite);
var a := 0.5;
PrintLn('a.Sin = ', a.Sin, ', a.Cos = ', a.Cos, ', a.Tan = ', a.Tan, ', a.Cotan = ', a.Cotan);
PrintLn('a.Sinh = ', a.Sinh, ', a.Cosh = ', a.Cosh, ', a.Tanh = ', a.Tanh);
PrintLn('a.ArcSin = ', a.ArcSin, ', a.ArcCos = ', a.ArcCos, ', a.ArcTan = ', a.ArcTan);
PrintLn('a.ArcSinh = ', a.ArcSinh, ', f.ArcCosh = ', f.ArcCosh, ', a.ArcTanh = ', a.ArcTanh);
PrintLn('a.DegToRad = ', a.DegToRad, ', a.RadToDeg = ', a.RadToDeg);
// Methods chain, and a stateless method of a constant folds like the call.
PrintLn('f.Sqrt.Sqr = ', f.Sqrt.Sqr, ', (-3).Abs.Sqr = ', (-3).Abs.Sqr);

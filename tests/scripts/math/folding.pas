// A stateless function with constant arguments is evaluated while compiling: only then can it
// give a constant's value.
const Root = Sqrt(16);
const Larger = Max(2, 3);
const Circle = 2 * Pi;
const Rounded = Round(2.5);
const Prime = IsPrime(97);
const Positive = Abs(-5);
const FromVariant = Abs(Variant(-2.5));
const Limit = MaxInt;
const Bits = PopCount($FF) + Sqr(3);
const Angle = ArcTan2(1, 1).RadToDeg;
const NoNumber = NaN;
const Huge = Factorial(171);
PrintLn(Root, ' ', Larger, ' ', Circle, ' ', Rounded, ' ', Prime, ' ', Positive, ' ', FromVariant);
PrintLn(Limit, ' ', Bits, ' ', Angle, ' ', NoNumber, ' ', Huge);

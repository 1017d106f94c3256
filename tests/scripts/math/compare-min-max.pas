// Comparisons, Min, Max, Clamp and the limits, each overload chosen by the argument types.
var one := 1.0;
var i := 5;
PrintLn('CompareNum(1, 2) = ', CompareNum(1, 2), ', CompareNum(2, 2) = ', CompareNum(2, 2), ', CompareNum(3, 2) = ', CompareNum(3, 2));
PrintLn('CompareNum(Low(Integer), High(Integer)) = ', CompareNum(Low(Integer), High(Integer)));
PrintLn('CompareNum(1.5, 2.5) = ', CompareNum(1.5 * one, 2.5), ', CompareNum(2.5, 2.5) = ', CompareNum(2.5 * one, 2.5), ', CompareNum(3.5, 2.5) = ', CompareNum(3.5 * one, 2.5));
PrintLn('CompareNum(2.5, 3) = ', CompareNum(2.5 * one, 3), ', CompareNum(3.0, 3) = ', CompareNum(3 * one, 3), ', CompareNum(3, 2.5) = ', CompareNum(3, 2.5 * one));
PrintLn('CompareNum(-0.0, 0.0) = ', CompareNum(-0.0 * one, 0.0));
PrintLn('Max(1.5, 2.5) = ', Max(1.5 * one, 2.5), ', Max(-1.5, -2.5) = ', Max(-1.5 * one, -2.5));
PrintLn('Max(3, 7) = ', Max(3, 7), ', Max(Low(Integer), High(Integer)) = ', Max(Low(Integer), High(Integer)));
PrintLn('Max(3, 2.5) = ', Max(3, 2.5 * one));
PrintLn('Min(1.5, 2.5) = ', Min(1.5 * one, 2.5), ', Min(-1.5, -2.5) = ', Min(-1.5 * one, -2.5));
PrintLn('Min(3, 7) = ', Min(3, 7), ', Min(Low(Integer), High(Integer)) = ', Min(Low(Integer), High(Integer)));
PrintLn('Clamp(5, 1, 3) = ', Clamp(5 * one, 1, 3), ', Clamp(-5, 1, 3) = ', Clamp(-5 * one, 1, 3), ', Clamp(2, 1, 3) = ', Clamp(2 * one, 1, 3));
PrintLn('Clamp(2, 3, 1) = ', Clamp(2 * one, 3, 1), ', Clamp(0, 3, 1) = ', Clamp(0 * one, 3, 1));
PrintLn('ClampInt(5, 1, 3) = ', ClampInt(i, 1, 3), ', ClampInt(-5, 1, 3) = ', ClampInt(-5, 1, 3), ', ClampInt(2, 1, 3) = ', ClampInt(2, 1, 3));
PrintLn('ClampInt(2, 3, 1) = ', ClampInt(2, 3, 1), ', ClampInt(5, 3, 1) = ', ClampInt(i, 3, 1));
// MaxInt without arguments is the largest 32-bit value; with two it is the larger one.
PrintLn('MaxInt = ', MaxInt, ', MaxInt() = ', MaxInt(), ', MaxInt(1, 2) = ', MaxInt(1, 2), ', MaxInt(-1, -2) = ', MaxInt(-1, -2));
PrintLn('MinInt(1, 2) = ', MinInt(1, 2), ', MinInt(Low(Integer), 0) = ', MinInt(Low(Integer), 0));
PrintLn('Infinity = ', Infinity, ', -Infinity = ', -Infinity);

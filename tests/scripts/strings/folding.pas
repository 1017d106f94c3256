// Stateless calls with constant arguments are constants themselves.
const Answer = IntToStr(42) + Copy('abcdef', 2, 3) + UpperCase('x');
const Sixteen = StrToInt('$10') * 2;
const Pi2 = FloatToStr(3.14159, 2);
const Digits = Length(IntToBin(5, 0)) + Pos('c', 'abc');
Print(Answer); Print(' '); Print(Sixteen); Print(' '); Print(Pi2); Print(' '); PrintLn(Digits);

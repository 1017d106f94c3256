// A constant argument is evaluated while compiling, so the conversion failure is a compile error.
PrintLn(Abs(Variant('minus two')));

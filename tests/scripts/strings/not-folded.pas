// StringOfChar is not stateless, so it does not make a constant.
const Stars = StringOfChar('*', 3);
PrintLn(Stars);

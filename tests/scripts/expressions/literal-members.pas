// A string, integer or float literal takes members like any value.
const Shout = 'quiet'.ToUpper;
PrintLn(Shout);
PrintLn('abc'.ToUpper);
PrintLn('  padded  '.Trim + '|');
PrintLn('abc'.Length);
PrintLn('abcdef'.Copy(2, 3));
PrintLn(2.5.Round);
PrintLn(3.7.Floor.ToString);
PrintLn((255).ToHexString(4));

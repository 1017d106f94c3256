// RandomInt takes an Integer range.
PrintLn(RandomInt(2.5));

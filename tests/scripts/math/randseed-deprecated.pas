// RandSeed is deprecated; warnings are shown when the macro also has an error.
SetRandSeed(5);
PrintLn(RandSeed);
PrintLn(Undeclared);

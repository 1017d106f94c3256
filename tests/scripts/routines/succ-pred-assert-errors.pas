PrintLn(Succ('a'));
Assert(1);
Assert(True, 2);
Assert(False);

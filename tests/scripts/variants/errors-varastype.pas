// A kind that variants of the engine cannot hold is refused.
PrintLn(VarAsType(3, varSmallint));

// Pseudo-methods belong to array values, not to array types.
type TList = array of Integer;
PrintLn(TList.Length);

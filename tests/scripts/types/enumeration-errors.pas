type
  TF = flags (A = 3, B);
  TE = enum (X, Y);
PrintLn(TE.Z);
PrintLn(TE(7).Name);

try
  PrintLn(1);
except
  on E: Exception do PrintLn(2);
  PrintLn(3);

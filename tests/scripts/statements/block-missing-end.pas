begin
  PrintLn('a')
  PrintLn('b');
end;

begin
  PrintLn('a');
  'b';
end;

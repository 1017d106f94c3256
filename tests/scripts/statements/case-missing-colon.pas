case 2 of
  1 PrintLn('one');
end;

var x := class
  F: Integer;
end;
PrintLn(1);

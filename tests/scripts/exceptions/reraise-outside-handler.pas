try
  PrintLn(1);
finally
  raise;
end;

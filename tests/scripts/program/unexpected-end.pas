PrintLn('a');
end.
PrintLn('not read');

unit Plain;

var Count := 2;
PrintLn('plain unit runs ', Count);
end.

var i: Integer;
for i = 1 to 3 do PrintLn(i);

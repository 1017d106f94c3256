const Limit = 3;
for Limit := 1 to 3 do PrintLn(Limit);

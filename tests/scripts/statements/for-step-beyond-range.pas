// A step that would pass High(Integer) ends the loop: the next value lies beyond any bound.
var i: Integer;
for i := 1 to 10 step High(Integer) do PrintLn(i);
Print('after: '); PrintLn(i);
for i := -1 downto -10 step High(Integer) do PrintLn(i);
for i := High(Integer) - 2 to High(Integer) step 2 do PrintLn(i);

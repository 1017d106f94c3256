var sum := 0;
var i : Integer;
for i := 1 to 10000000 do
   case i and 15 of
      0: sum := sum + 1;
      1: sum := sum + 3;
      2: sum := sum + 5;
      3: sum := sum + 7;
      4: sum := sum + 11;
      5: sum := sum + 13;
      6: sum := sum + 17;
      7: sum := sum + 19;
      8: sum := sum + 23;
      9: sum := sum + 29;
      10: sum := sum + 31;
      11: sum := sum + 37;
      12: sum := sum + 41;
      13: sum := sum + 43;
      14: sum := sum + 47;
      15: sum := sum + 53;
   end;
PrintLn(sum);

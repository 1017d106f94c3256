// Prints a small report; macros that change the page through Editor come with the Api unit.
var total := 0;
var i: Integer;
for i := 1 to 5 do begin
  total += i * i;
  PrintLn('Square of ', i, ' is ', i * i);
end;
PrintLn('Sum of squares: ', total);

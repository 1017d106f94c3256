// with binds names for one statement; "with" stays usable as a name.
with a := 4, b: String = 'q' do PrintLn(IntToStr(a) + b);
with total := 0 do begin
  for var i := 1 to 4 do total += i;
  PrintLn(total);
end;
var with := 2;
with := with + 1;
PrintLn(with);

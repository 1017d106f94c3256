var i := 5;
PrintLn(Succ(i), ' ', Pred(i), ' ', Succ(i, 10), ' ', Pred(i, 7), ' ', Succ(High(Integer)));
Assert(True);
Assert(i = 5, 'never');
procedure Check(n : Integer);
begin
   Assert(n > 0, 'n must be positive');
end;
Check(1);
Check(-1);
PrintLn('not reached');

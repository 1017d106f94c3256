var found := False;
if found not found then PrintLn('x');

var i := 1;
i := i;
for i := 1 to 2 do i := 2;
PrintLn('ran, i = ', i);
exit;
PrintLn('unreachable');

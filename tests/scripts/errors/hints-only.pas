var i := 1;
i := i;
exit;
PrintLn('unreachable');

var x := 1;
PrintLn(if x then 1 else 2);
PrintLn(if x > 0 then 1 else 'a');
PrintLn(1 ?? 'a');

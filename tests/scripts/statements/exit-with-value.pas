PrintLn('a');
exit(1);

PrintLn('a') PrintLn('b');

PrintLn('unterminated);

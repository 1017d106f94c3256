var s := 'abc';
PrintLn(Length s);

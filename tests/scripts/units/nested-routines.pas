uses Nesting;

PrintLn(Counter(10));
PrintLn(Outer(5));

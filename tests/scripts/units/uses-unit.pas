uses Counters;

PrintLn(Greeting);
Bump;
Bump;
PrintLn(Counter, ' doubled is ', Twice(Counter));

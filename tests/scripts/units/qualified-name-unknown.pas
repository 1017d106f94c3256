uses Counters;

PrintLn(Counters.Missing);

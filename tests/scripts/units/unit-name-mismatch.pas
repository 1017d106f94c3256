uses Misnamed, lowercase;

PrintLn(Missing);

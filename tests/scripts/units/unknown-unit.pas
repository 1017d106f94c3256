uses Default, Default;
uses NoSuchUnit;
uses Default;

PrintLn(Missing);

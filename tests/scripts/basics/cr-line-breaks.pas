// Macro saved with CR line breaks: each CR ends a line, and so does each CR LF.PrintLn(1); // a comment ends at its CRPrintLn(2);
PrintLn(3);
var z := 0; PrintLn(1 div z);
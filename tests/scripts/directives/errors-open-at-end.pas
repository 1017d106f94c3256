// A group still open at the end is reported at its directive.
{$IFNDEF Nothing}PrintLn(1);

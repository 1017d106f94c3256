// A false branch that never ends ends the compilation.
{$IFDEF Nothing}PrintLn(1);

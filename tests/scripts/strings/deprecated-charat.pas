// CharAt still works but is deprecated; warnings show when the compilation fails.
var s := 'abc';
PrintLn(CharAt(s, 2));
Undeclared;

// Abs of a Variant converts it to a float; text that is no number fails at run time.
var v: Variant := '-2.5';
PrintLn(Abs(v));
v := 'minus two';
PrintLn(Abs(v));

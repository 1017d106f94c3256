// VarToStr hints where a simpler call does better (shown because the macro also has an error).
var i := 1;
var f := 1.5;
var s := 'x';
PrintLn(VarToStr(i) + VarToStr(f) + VarToStr(s));
PrintLn(VarToStr(i) + 1);

var a := 1;
var s := 'x';
Swap(a, s);
Swap(a, 3);
PrintLn(Defined(1));
Swap(a s);

// Text converts to an integer in decimal, or in hexadecimal after "$" only.
var v: Variant := '$1F';
var i: Integer := v;
PrintLn(i);
v := ' -42';
i := v;
PrintLn(i);
v := '0x10';
i := v;
PrintLn(i);

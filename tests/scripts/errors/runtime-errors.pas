var s := 'abc';
var i := 0;
PrintLn('before');
PrintLn(s[i]);
PrintLn('after');

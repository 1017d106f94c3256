PrintLn(Chr(65) + Chr($263A) + Chr($1F600));
PrintLn(Length(Chr($1F600)));
var i := 66;
PrintLn(Chr(i));
var s := 'xyz';
s[2] := Chr(i + 1);
PrintLn(s);
i := -1;
PrintLn(Chr(i));

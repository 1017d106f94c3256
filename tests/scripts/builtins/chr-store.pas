// Storing Chr of a code beyond one code unit into one character is refused.
var s := 'abc';
var i := 68;
s[1] := Chr(i);
PrintLn(s);
i := $1F600;
s[1] := Chr(i);

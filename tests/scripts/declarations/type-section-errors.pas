type TA = (X, Y, X);
type TB = Nope;
type TC = PrintLn;
type Integer = String;
type TD = (P, Q);
type TD = (R);
type TE = (E1 = 'a', E2 = 9223372036854775807, E3);
var v := 1;
type Inc = Integer;

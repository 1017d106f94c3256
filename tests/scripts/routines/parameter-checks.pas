// Strict parameters take no implicit conversion; var parameters need exactly their type.
procedure PrintLn(s: String);
begin
end;
procedure J(x: type Integer; var y: type Integer);
begin
end;
J(1.5, 2);
var fl: Float;
procedure K(var v: Integer); begin end;
K(fl);
async procedure L; begin end;

procedure Show(v: type Float); overload;
begin
   PrintLn('float ', v);
end;
procedure Show(v: Variant); overload;
begin
   PrintLn('variant ', v);
end;
Show(2.5);
Show(2);
procedure Twice(var v: Integer);
begin
   v := v * 2;
end;
var n := 21;
Twice(n);
PrintLn(n);

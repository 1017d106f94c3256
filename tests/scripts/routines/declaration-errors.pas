procedure P1(const a : Integer = 1; var b : Integer = 2);
begin
end;
procedure P2(a : Integer = 1; b : Integer);
begin
end;
procedure P3(a, a : Integer);
begin
end;
procedure P4 : Integer;
begin
end;
function F5;
begin
   Result := 'any';
end;
procedure Succ;
begin
end;
procedure P6(a : Integer = 'x');
begin
end;
function Old(x : Integer) : Integer; deprecated 'use New'; inline;
begin
   Result := x;
end;
procedure Gone; deprecated;
begin
end;
PrintLn(Old(1));
Gone;

procedure A(x : Integer); overload;
begin
end;
procedure A(y : Integer); overload;
begin
end;
procedure B(x : Integer);
begin
end;
procedure B(x : String);
begin
end;
procedure C(x : Integer); overload;
begin
end;
procedure C(x : String);
begin
end;
procedure D(x : Integer; y : Integer = 0); overload;
begin
end;
procedure D(x : Integer; s : String = ''); overload;
begin
end;
var B2 := 1;
procedure B2;
begin
end;
C(True);
D(1);
A(1, 2);

// A body completing a forward declaration must repeat its header; each difference is reported.
procedure A(x: Integer; var y: String; const z: Float); forward;
procedure A(x: Integer; var y: String; const z: Float);
begin
end;
procedure B(x: Integer); forward;
procedure B(k: Integer);
begin
end;
function C(x: Integer): Integer; forward;
function C(x: String): String;
begin
end;
procedure D(var x: Integer); forward;
procedure D(x: Integer);
begin
end;
procedure E(x: Integer); forward;
procedure E(var x: Integer);
begin
end;
procedure F(const x: Integer); forward;
procedure F(x: Integer);
begin
end;
procedure G(x: Integer); forward;
procedure G(x: Integer = 2);
begin
end;
procedure H(x, y: Integer); forward;
procedure H(x: Integer);
begin
end;
procedure I; forward;
function I: Integer;
begin
end;

procedure P(a : Integer; var b : Integer);
begin
end;

function F : Integer; forward;

function G(x : Integer) : String;
begin
   Result := "x" + "y";
end;

var i := 1;
P(1, 2, 3);
P(1);
P('x', i);
P(1, 2);
PrintLn(G(F));

function F : Integer;
begin
   Result := 42;
end;

procedure NeverWritten(a : Integer); forward;

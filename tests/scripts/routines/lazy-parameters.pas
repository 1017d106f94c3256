var counter := 0;
function Next : Integer;
begin
   Inc(counter);
   Result := counter;
end;
function Pick(cond : Boolean; lazy a : Integer; lazy b : Integer) : Integer;
begin
   if cond then Result := a + a else Result := b;
end;
PrintLn(Pick(True, Next, Next));
PrintLn(counter);
PrintLn(Pick(False, Next, 100));
PrintLn(counter);

procedure Repeat3(lazy n : Integer);
var
   i : Integer;
begin
   for i := 1 to 3 do Print(n, ' ');
   PrintLn('');
end;

procedure Caller;
var
   k : Integer;
begin
   k := 10;
   Repeat3(k * 2);
   Repeat3(Next + k);
end;

Caller;

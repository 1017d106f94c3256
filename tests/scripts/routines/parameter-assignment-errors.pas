procedure P(const c : Integer; lazy l : Integer);
begin
   c := 1;
   l := 2;
   Result := 3;
   exit(4);
end;
function F : Integer;
begin
   exit('text');
end;

procedure P;
begin
   exit(4);
end;
function F : Integer;
begin
   exit('text');
end;

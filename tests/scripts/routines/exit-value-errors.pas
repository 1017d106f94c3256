function F : Integer;
begin
   exit('text');
end;
function G : String;
begin
   exit(1);
end;
PrintLn(G);

function Root(a : Integer) : Integer;
require
   a > 0;
   a < 100   ;
begin
   Result := a;
end;

PrintLn(Root(5));
PrintLn(Root(500));

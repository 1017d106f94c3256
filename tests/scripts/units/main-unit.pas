unit MainUnit;

interface

procedure Hello;

implementation

var Greeted: Integer;

procedure Hello;
begin
  Greeted := Greeted + 1;
  PrintLn('hello ', Greeted);
end;

initialization
  Hello;
  Hello;
finalization
  PrintLn('goodbye');
end.

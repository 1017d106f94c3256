unit Shapes;

interface

uses Counters;

function Area(w, h: Integer): Integer;

implementation

function Area(w, h: Integer): Integer;
begin
  Bump;
  Result := w * h;
end;

initialization
  PrintLn('Shapes starts, counter at ', Counter);
finalization
  PrintLn('Shapes ends');
end.

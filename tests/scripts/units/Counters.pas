unit Counters;

interface

const Greeting = 'hello';

var Counter: Integer;

procedure Bump;
function Twice(x: Integer): Integer;

implementation

var Steps: Integer;

procedure Hidden;
begin
  Steps := Steps + 1;
end;

procedure Bump;
begin
  Hidden;
  Counter := Counter + 1;
end;

function Twice(x: Integer): Integer;
begin
  Result := x * 2;
end;

initialization
  Counter := 10;
  PrintLn('Counters starts');
finalization
  PrintLn('Counters ends after ', Steps, ' steps');
end.

// A method that answers a record runs on its object like any other method.
type TPair = record A, B: Integer; end;
type TSource = class
  F: Integer;
  function Pair: TPair;
  property Current: TPair read Pair;
end;
function TSource.Pair: TPair;
begin
  Result.A := F;
  Result.B := F * 2;
end;
var s := TSource.Create;
s.F := 21;
var p := s.Pair;
PrintLn(Format('%d %d %d', [p.A, p.B, s.Current.A]));

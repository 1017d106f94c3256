// Compile errors of record methods.
type TRec = record
  A: Integer;
  procedure P(x: Integer);
  function F: Integer;
  procedure Never;
end;
procedure TRec.P(y: Integer);
begin
end;
class function TRec.F: Integer;
begin
end;
procedure TRec.Unknown;
begin
end;
procedure TRec.P(x: Integer);
begin
end;
var anon: record
  V: Integer;
  procedure NoBody;
end;

type TP = procedure;
type TF = function (x: Integer): Integer;
procedure Outer;
var local: Integer;
begin
  var f: TF := lambda (x) => x + local;
  var p: TP := procedure begin local := 1; end;
end;
var i: Integer;
for i := 1 to 2 do begin
  var p: TP := procedure begin break; end;
end;
procedure Labels;
var limit: Integer;
begin
  var f: TF := lambda (x) begin case x of 0..limit: Result := 1; end; end;
  var g: TF := lambda (x) => Ord(x in [limit]);
end;

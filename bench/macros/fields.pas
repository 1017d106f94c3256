type
  TRec = record
    A, B: Integer;
  end;
  TObj = class
    A, B: Integer;
  end;

var r: TRec;
var o := TObj.Create;
for var i := 1 to 10000000 do begin
  r.A := r.A + i;
  o.B := o.B + r.A mod 7;
end;
PrintLn(r.A + o.B);

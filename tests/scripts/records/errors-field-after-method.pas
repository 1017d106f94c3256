// Fields after the first method end the compilation.
type TRec = record
  procedure P; begin end;
  B: Integer;
end;

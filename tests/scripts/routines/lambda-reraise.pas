// A bare raise belongs to the handler it stands in, not to one around the routine's text.
type TP = procedure;
try
  PrintLn(1);
except
  var p: TP := procedure begin raise; end;
end;

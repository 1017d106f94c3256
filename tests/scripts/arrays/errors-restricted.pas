// Methods that only dynamic arrays have, and sorting elements without a natural order.
type TP = record X: Integer; end;
var ps: array of TP;
ps.Sort;
var fixed: array [0..2] of Integer;
fixed.Add(1);

// The result and remainder of DivMod are var parameters: a constant cannot receive them.
var r: Integer;
DivMod(7, 2, 3, r);

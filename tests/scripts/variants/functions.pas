// Inspecting and converting variants: kinds, emptiness, Null, text.
var v: Variant;
PrintLn(BoolToStr(VarIsEmpty(v)) + ' ' + BoolToStr(VarIsClear(v)) + ' ' + BoolToStr(VarIsNull(v)));
v := 5;
VarClear(v);
PrintLn(BoolToStr(VarIsEmpty(v)));
PrintLn(BoolToStr(VarIsNull(Null)) + ' ' + BoolToStr(VarIsClear(Null)));
var o: TObject;
v := o;
PrintLn(BoolToStr(VarIsClear(v)) + ' ' + BoolToStr(VarIsNumeric(v)) + ' ' + BoolToStr(VarIsEmpty(v)) + ' ' + BoolToStr(VarIsNull(v)));
PrintLn(BoolToStr(VarIsNumeric(True)) + ' ' + BoolToStr(VarIsNumeric(1.5)) + ' ' + BoolToStr(VarIsNumeric(3)) + ' ' + BoolToStr(VarIsStr('')) + ' ' + BoolToStr(VarIsArray(v)));
v := 'a'; PrintLn(Ord(VarType(v)));
v := 3; PrintLn(Ord(VarType(v)));
v := 3.0; PrintLn(Ord(VarType(v)));
PrintLn(Ord(VarType(Unassigned)) + Ord(VarType(Null)) * 10);
PrintLn(VarToStr(Null) + '|' + VarToStr(Unassigned) + '|' + VarToStr(True) + '|' + VarToStr(o));
PrintLn(VarToStr(VarAsType('12', varInt64) + 1) + ' ' + VarToStr(VarAsType(3, varString) + '!') + ' ' + VarToStr(VarAsType(1, varBoolean)));
PrintLn(Ord(varString) + Ord(varByRef));

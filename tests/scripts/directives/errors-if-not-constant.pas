// A variable is not a constant.
var x := 1;
{$IF x = 1}{$ENDIF}

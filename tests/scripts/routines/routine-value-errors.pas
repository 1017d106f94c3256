type
  TIntFunc = function(x: Integer): Integer;
  TProc = procedure;
  TRef = reference to function: Integer;
  TBad = reference procedure;
  TObj = procedure of object;
  TNoObj = procedure of;
procedure P(x: Integer); begin end;
function G: Integer; begin Result := 1; end;
procedure Q(lazy f: TIntFunc); begin end;
var i: Integer;
var f: TIntFunc;
f := 5;
f := P;
f := G;
var pr: TProc := @i;
PrintLn(Assigned(i));
f(1, 2);
i(3);

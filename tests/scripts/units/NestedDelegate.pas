unit NestedDelegate;

interface

type TIntFunc = function(x: Integer): Integer;

function Apply(f: TIntFunc; v: Integer): Integer;
function UseInner(v: Integer): Integer;

implementation

function Apply(f: TIntFunc; v: Integer): Integer;
begin
   Result := f(v);
end;

function UseInner(v: Integer): Integer;
   function Inner(x: Integer): Integer;
   begin
      Result := x + v;
   end;
begin
   Result := Apply(Inner, v);
end;

end.

// A method heading names the class's nested types as the declaration does.
type
  TOuter = class
  type
    TInner = record
      v: String;
    end;
  public
    FItem: TInner;
    function Wrap(x: String): TInner;
  end;

function TOuter.Wrap(x: String): TInner;
begin
  Result.v := x;
end;

var o := TOuter.Create; o.FItem := o.Wrap('inner'); PrintLn(o.FItem.v);

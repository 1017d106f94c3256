// Specialisations as parameter and result types, in casts, is and as, arrays, and a nested type of a
// generic class named in a method heading.
type
  TOuter<T> = class
  type
    TInner = record
      v: T;
    end;
  public
    FItem: TInner;
    function Wrap(x: T): TInner;
  end;

function TOuter<T>.Wrap(x: T): TInner;
begin
  Result.v := x;
end;

type TBox<T> = class Value: T; end;

procedure Show(b: TBox<Integer>);
begin
  PrintLn(b.Value);
end;

function Make(v: String): TBox<String>;
begin
  Result := TBox<String>.Create;
  Result.Value := v;
end;

var o := TOuter<String>.Create;
o.FItem := o.Wrap('inner');
PrintLn(o.FItem.v);
var b := new TBox<Integer>;
b.Value := 5;
Show(b);
var obj: TObject := b;
Show(obj as TBox<Integer>);
Show(TBox<Integer>(obj));
PrintLn(obj is TBox<String>);
PrintLn(Make('made').Value);
var arr: array of TBox<Integer>;
arr.Add(b);
PrintLn(arr[0].Value);

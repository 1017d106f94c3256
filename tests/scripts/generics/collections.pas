// A generic list over a dynamic array of its parameter, with a default property, used with
// scalars, records, objects and another specialisation as arguments.
type
  TItems<T> = array of T;

  TList<T> = class
  private
    FItems: TItems<T>;
    function GetItem(i: Integer): T;
    procedure SetItem(i: Integer; v: T);
  public
    procedure Add(item: T);
    function Count: Integer;
    function IndexOf(item: T): Integer;
    property Items[i: Integer]: T read GetItem write SetItem; default;
  end;

procedure TList<T>.Add(item: T);
begin
  FItems.Add(item);
end;

function TList<T>.Count: Integer;
begin
  Result := FItems.Length;
end;

function TList<T>.GetItem(i: Integer): T;
begin
  Result := FItems[i];
end;

procedure TList<T>.SetItem(i: Integer; v: T);
begin
  FItems[i] := v;
end;

function TList<T>.IndexOf(item: T): Integer;
begin
  for Result := 0 to FItems.High do
    if FItems[Result] = item then Exit;
  Result := -1;
end;

type TPoint2 = class X, Y: Integer; end;

var ints := TList<Integer>.Create;
for var i := 1 to 5 do ints.Add(i * i);
ints[0] := 100;
PrintLn(IntToStr(ints.Count) + ' ' + IntToStr(ints[0]) + ' ' + IntToStr(ints.IndexOf(16)));

var points := new TList<TPoint2>;
var pt := new TPoint2;
pt.X := 3;
points.Add(new TPoint2);
points.Add(pt);
PrintLn(IntToStr(points[1].X) + ' ' + IntToStr(points.IndexOf(pt)));

var lists := TList<TList<String>>.Create;
lists.Add(TList<String>.Create);
lists[0].Add('inner');
PrintLn(lists[0][0]);
PrintLn(lists.ClassName);

var plain: TItems<Float>;
plain.Add(1.5);
PrintLn(plain[0]);

// Arrays of records: elements are changed in place.
type TItem = record Name: String; Qty: Integer; end;
var items: array of TItem;
items.SetLength(2);
items[0].Name := 'apple';
items[1].Qty := 3;
items[1].Qty += 2;
var it: TItem;
it.Name := 'pear';
items.Add(it);
PrintLn(Format('%s %d %s %d', [items[0].Name, items[1].Qty, items[2].Name, items.Length]));
var v: array of Variant := [1, 'two'];
procedure Bump(var x: Integer); begin x += 1; end;
var n: array of Integer := [1, 2];

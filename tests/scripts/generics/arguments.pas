// Argument lists: the count must match the parameters (the reference then stands for the
// generic), and each constraint is checked at its argument.
type
  TBox<T> = class Value: T; end;
  TR<T: record> = record x: T; end;
  TPoint = record X: Integer; end;
  TBase = class end;
  TDerived = class(TBase) end;
  TOwned<T: TBase> = class Item: T; end;
  TTwo<A: record, TPoint; B> = record a: A; b: B; end;

var wrong: TBox<Integer, String>;
var r1: TR<TPoint>;
var r2: TR<Integer>;
var o1: TOwned<TDerived>;
var o2: TOwned<TObject>;
var t1: TTwo<TPoint, String>;
var t2: TTwo<Float, String>;

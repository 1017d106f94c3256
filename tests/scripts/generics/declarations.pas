// Problems in parameter lists and templates.
type
  TDup<T, T> = class end;
  TBadConstraint<T: 12> = class end;
  TEnum<T> = (one, two);
  TColor = (red, green);
  TSet<T> = set of TColor;
  TEmpty<> = class end;
  TPart<T> = partial class x: T; end;
  TBase<T> = class x: T; end;
  TSub<T> = class(TBase<T>) end;
  TSelf<T> = class Other: TSelf<Integer>; end;

var e: TEnum<Integer>;
var p: TPart<String>;
var s: TSub<Integer>;

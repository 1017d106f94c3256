// A generic's name alone is no type: compilation stops.
type TBox<T> = class Value: T; end;
var b: TBox;
PrintLn('never');

// Properties without accessors keep their value in a hidden member of their own: a field per
// object (or record value), a class variable for a class property, with an optional initial value.
type
  TCounter = class
    property Count: Integer;
    property Name: String = 'counter';
    class property Instances: Integer;
    class property Label: String := 'all';
    constructor Create; begin Instances := Instances + 1; end;
  end;
  TPoint = record
    property X: Integer;
    property Y: Integer = 7;
  end;
var a := TCounter.Create;
var b := TCounter.Create;
a.Count := 3;
b.Count := b.Count + 1;
b.Name := 'second';
PrintLn(Format('%d %d %s %s', [a.Count, b.Count, a.Name, b.Name]));
PrintLn(Format('%d %s', [TCounter.Instances, TCounter.Label]));
var p: TPoint;
p.X := 2;
var q := p;
q.X := 5;
PrintLn(Format('%d %d %d', [p.X, q.X, p.Y]));

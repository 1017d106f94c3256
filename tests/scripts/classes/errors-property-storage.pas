// Interfaces and indexed properties have no storage of their own; an instance property's initial
// value must be constant.
var seed := 3;
type
  IShape = interface
    property Area: Float;
  end;
  TGrid = class
    property Cells[i: Integer]: Integer;
    property Size: Integer = seed;
  end;

resourcestring Count = 5;
resourcestring Assigned = 'x';
type TStatic = class static end;
var s: TStatic;
resourcestring Missing 'y';

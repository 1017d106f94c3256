// A unit's name before a dot picks the name from that unit.
uses Counters;

Default.PrintLn(Counters.Greeting);
Counters.Bump;
PrintLn(Counters.Twice(Counters.Counter));
type TInt = System.Integer;
var i: System.Integer := 3;
PrintLn(i);

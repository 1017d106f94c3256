// Compile errors of array literals, each at its position.
var k := 1;
PrintLn(Format('%d', [k..2]));
PrintLn(Format('%d', ['a'..'b']));
PrintLn(Format('%d', [1..2000]));
PrintLn(Format('%d', [1..True]));
PrintLn(StrJoin([1, 2], ','));
PrintLn(Format('%d', [1, 2);

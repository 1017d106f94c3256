// Format with array literals: the types, index, width, precision and '*', and the method form.
PrintLn(Format('%d items, %s', [5, 'ok']));
PrintLn(Format('[%5d|%-5d|%.3d|%x|%X|%u]', [42, 42, 7, 255, 255, 3]));
PrintLn(Format('[%s|%10s|%-6s|%.2s]', ['abc', 'right', 'left', 'cut']));
PrintLn(Format('[%f|%.1f|%e|%g|%n|%m]', [3.14159, 2.25, 1234.5, 0.5, 1234567.891, 9.5]));
PrintLn(Format('[%1:s %0:s %s|%*d|%-*.*f|%%]', ['a', 'b', 4, 7, 8, 2, 1.5]));
PrintLn('x=%.2f'.Format([2.5]) + ' ' + Format('none', []));
var n := 3;
var s := 'three';
PrintLn(Format('%d=%s (%d chars)', [n, s, Length(s)]));
PrintLn(Format('%d', ['not a number']));

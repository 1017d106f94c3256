// Array literals: ranges, element types settled from the elements, and their compile errors.
PrintLn(StrJoin(['a', 'b'], ','));
PrintLn(Format('%d %d %d %d %d', [1..3, 5, 4]));
PrintLn(Format('%d %d %d', [3..1]));
PrintLn(Format('%g %d', [1.5, 2]));
PrintLn(StrJoin(['x'] , '-') + Format(' %d', [High(Integer)-1..High(Integer)]));

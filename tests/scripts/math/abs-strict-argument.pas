// The parameter of Abs takes its argument as it is: a string is not converted to a Variant.
PrintLn(Abs('-3'));

// A routine nested in another cannot become a routine value.
uses NestedDelegate;

PrintLn(UseInner(1));

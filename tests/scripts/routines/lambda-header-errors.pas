type TP = procedure;
var q: TP := lambda => PrintLn('x');
var z := lambda (a, b) => a;
q();

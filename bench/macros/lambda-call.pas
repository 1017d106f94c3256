type TF = function (a, b: Integer): Integer;
var add: TF := lambda (a, b) => a + b;
var sum := 0;
var i : Integer;
for i := 1 to 10000000 do sum := add(sum, i);
PrintLn(sum);

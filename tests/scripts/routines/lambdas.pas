// Routines written as values: lambdas with an expression or a statement body, anonymous
// functions and procedures; what a lambda leaves out comes from the routine type expected.
function Twice(x: Integer): Integer; begin Result := x * 2; end;
var p := @Twice;
PrintLn(p(4));
type TF = function (x: Integer): Integer;
type TP = procedure (s: String);
var q: TF := Twice;
PrintLn(q(5));
var f := lambda (a: Integer): Integer => a * 3;
PrintLn(f(4));
var g: TF := lambda (x) => x + 100;
PrintLn(g(1));
var h: TF := lambda => 7;
PrintLn(h(1));
var pr: TP := procedure (s: String) begin PrintLn('<' + s + '>'); end;
pr('hi');
var pl: TP := lambda (s) begin PrintLn('[' + s + ']'); end;
pl('x');
var fn := function (a, b: Integer): Integer begin Result := a - b; end;
PrintLn(fn(10, 3));
function Apply(fun: TF; v: Integer): Integer; begin Result := fun(v); end;
PrintLn(Apply(lambda (x) => x * x, 9));
var arr: array of Integer := [3, 1, 2];
arr.Sort(lambda (a, b: Integer): Integer => b - a);
PrintLn(arr.Map(lambda (x: Integer): String => IntToStr(x)).Join(','));
// A lambda reads the main program's variables; it runs in a frame of its own.
var counter := 0;
var bump: TP := lambda (s) begin counter := counter + Length(s); end;
bump('abc');
bump('de');
PrintLn(counter);
// A lambda's own loop, exit and exceptions.
var firstEven: TF := lambda (limit: Integer): Integer
  begin
    Result := -1;
    for var i := 1 to limit do
      if i mod 2 = 0 then begin
        Result := i;
        exit;
      end;
  end;
PrintLn(firstEven(9));
var failing: TF := lambda (x) begin raise Exception.Create('lambda ' + IntToStr(x)); end;
try
  failing(3);
except
  on E: Exception do PrintLn(E.Message);
end;

// Routine types, routines as values, calls through them.
type
  TIntFunc = function(x: Integer): Integer;
  TProc = procedure;
  TCounter = function: Integer;
  TFact = function(n: Integer): Integer;

function Double(x: Integer): Integer;
begin
  Result := x * 2;
end;

function Square(x: Integer): Integer;
begin
  Result := x * x;
end;

procedure Hello;
begin
  PrintLn('hello');
end;

function Apply(f: TIntFunc; v: Integer): Integer;
begin
  Result := f(v);
end;

function Twice(f: TIntFunc; v: Integer): Integer;
begin
  Result := Apply(f, Apply(f, v));
end;

var f: TIntFunc := Double;
PrintLn(f(21));
f := @Square;
PrintLn(f(5));
PrintLn(Apply(Double, 4));
PrintLn(Twice(f, 3));

// A routine value standing alone, or read where no routine is expected, is called.
var p: TProc;
PrintLn(Assigned(p));
p := Hello;
p;
p();
PrintLn(Assigned(p));
var count: TCounter := ParamCount;
PrintLn(count + 1);

// Recursion through the variable the routine was called through.
var fact: TFact;
function Factorial(n: Integer): Integer;
begin
  if n <= 1 then Result := 1 else Result := n * fact(n - 1);
end;
fact := Factorial;
PrintLn(fact(10));

// Each call keeps its own arguments: the inner call does not disturb the outer one.
function Outer(x: Integer): Integer;
begin
  if x > 0 then Result := x + f(x - 1) else Result := 0;
end;
f := Outer;
PrintLn(f(4));

function Fib(n : Integer) : Integer;
begin
   if n < 2 then
      Result := n
   else Result := Fib(n - 1) + Fib(n - 2);
end;

procedure Swap2(var a, b : Integer);
var
   t : Integer;
begin
   t := a;
   a := b;
   b := t;
end;

function Greet(const name : String; punct : String = '!') : String;
begin
   Result := 'Hello, ' + name + punct;
end;

function FirstNegative(a, b, c : Integer) : Integer;
begin
   if a < 0 then exit(a);
   if b < 0 then exit(b);
   Result := c;
end;

procedure Count(n : Integer);
begin
   if n <= 0 then exit;
   Print(n);
   Count(n - 1);
end;

var x := 1;
var y := 2;
PrintLn(Fib(20));
Swap2(x, y);
PrintLn(x, ' ', y);
PrintLn(Greet('world'));
PrintLn(Greet('you', '?'));
PrintLn(FirstNegative(1, -2, 3));
PrintLn(FirstNegative(1, 2, 3));
Count(5);
PrintLn('');
PrintLn(ParamCount);

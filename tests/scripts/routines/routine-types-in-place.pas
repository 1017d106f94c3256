// Routine types written where a type is wanted: variables and parameters.
var p: procedure := procedure begin PrintLn('hi'); end;
p();
procedure Each(values: array of Integer; visit: procedure (v: Integer));
begin
  for var v in values do visit(v);
end;
Each([1, 2, 3], lambda (v) begin Print(v * 10); end);
PrintLn('');
var f: function (a: Integer): String := lambda (a) => IntToStr(a) + '!';
PrintLn(f(7));
var r: reference to function: Integer := lambda => 5;
PrintLn(r());

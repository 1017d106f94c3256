// if ... then ... else as a value, and ??: only the operand that answers is evaluated.
function Noisy(s: String; v: Integer): Integer;
begin
  PrintLn('evaluated ' + s);
  Result := v;
end;

var x := 3;
PrintLn(if x > 2 then 'big' else 'small');
PrintLn(if x > 5 then 1 else 2.5);
PrintLn(if x > 5 then 7);
PrintLn('[' + (if x > 5 then 'z') + ']');
PrintLn(if not (x > 2) then Noisy('then', 1) else Noisy('else', 2));
var o: TObject := nil;
PrintLn(if o = nil then 'none' else o.ClassName);

PrintLn(0 ?? 5);
PrintLn(3 ?? Noisy('right', 5));
PrintLn('' ?? 'x');
PrintLn('a' ?? 'x');
PrintLn(0.0 ?? 1.5);
PrintLn(False ?? True);
var nan := 0.0 / 0.0;
PrintLn(nan ?? 1.0);
var v: Variant;
PrintLn(v ?? 'unassigned');
v := 0;
PrintLn(v ?? 'zero');
v := 'text';
PrintLn(v ?? 'other');
var y := 0;
PrintLn(y ?? Noisy('right', 9));
PrintLn((o ?? TObject.Create).ClassName);
var empty: array of Integer;
PrintLn(Length(empty ?? [1, 2]));

procedure Show(i : Integer); overload;
begin
   PrintLn('integer ', i);
end;

procedure Show(f : Float); overload;
begin
   PrintLn('float ', f);
end;

procedure Show(const s : String; times : Integer = 2); overload;
var
   k : Integer;
begin
   for k := 1 to times do Print(s);
   PrintLn('');
end;

function Twice(x : Integer) : Integer; overload; forward;
function Twice(s : String) : String; overload;
begin
   Result := s + s;
end;
function Twice(x : Integer) : Integer; overload;
begin
   Result := 2 * x;
end;

Show(5);
Show(2.5);
Show('ab');
Show('ab', 3);
var v : Variant := 7;
Show(v);
PrintLn(Twice(21), ' ', Twice('ha'));

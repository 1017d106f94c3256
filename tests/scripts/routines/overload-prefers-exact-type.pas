type
   TColor = (Red, Green = 5, Blue);
   TNumber = Integer;

procedure Show(c : TColor); overload;
begin
   PrintLn('color ', Ord(c));
end;

procedure Show(i : Integer); overload;
begin
   PrintLn('integer ', i);
end;

var n : TNumber := 3;
Show(5);
Show(Green);
Show(Blue);
Show(n);
var c : TColor := Red;
Inc(c);
PrintLn(Ord(c), ' ', Ord(Succ(Red)), ' ', Ord(High(TColor)), ' ', Ord(Low(TColor)));

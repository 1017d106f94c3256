type TThing = class end;
var t := TThing.Create;
t.Free;
PrintLn('freed once');
t.Free;

var n := 41;
var r := record
  Name := 'answer';
  Value := n + 1;
  Tags: array of String;
end;
PrintLn(r.Name + ' = ' + IntToStr(r.Value));
r.Value := 7;
PrintLn(r.Value);
var c := record X := 1; Y := 2.5; end;
PrintLn(FloatToStr(c.X + c.Y));

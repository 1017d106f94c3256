program Demo;
var count: Integer;
    title: String;
const Base = 10;
      Next = Base + 1;
PrintLn(count, ' [', title, '] ', Base, ' ', Next);
begin
  PrintLn('main block');
end.
PrintLn('never read'); this is not even a statement (

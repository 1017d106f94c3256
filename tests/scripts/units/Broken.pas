unit Broken;

interface

var Ready := True;
PrintLn('not here');

initialization
  PrintLn('too early');
end.

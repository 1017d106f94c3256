var n := 0;
repeat
  n := n + 1
  if n > 3 then break;
until False;

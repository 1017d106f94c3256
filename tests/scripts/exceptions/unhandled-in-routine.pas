// An exception nobody handles ends the run with its message, its place and the calls to it.
type EParse = class(Exception) end;

procedure Check(s: String);
begin
  if s = '' then raise EParse.Create('empty input');
end;

procedure Load(s: String);
begin
  try
    Check(s);
  finally
    PrintLn('cleanup');
  end;
end;

Load('x');
Load('');
PrintLn('not reached');

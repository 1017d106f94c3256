// Handlers that fail inside handlers: the tenth level is the last one allowed.
procedure Nest(level: Integer);
begin
  try
    raise Exception.Create('level ' + IntToStr(level));
  except
    PrintLn(level);
    Nest(level + 1);
  end;
end;

try
  Nest(1);
except
  on E: Exception do PrintLn('caught: ' + E.ClassName + ' ' + E.Message);
end;
Nest(1);

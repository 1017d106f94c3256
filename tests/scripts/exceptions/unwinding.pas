type EMine = class(Exception)
  Code: Integer;
  constructor Create(c: Integer);
end;
constructor EMine.Create(c: Integer);
begin
  inherited Create('mine ' + IntToStr(c));
  Code := c;
end;

function Level2(n: Integer): Integer;
begin
  if n > 1 then raise EMine.Create(n);
  Result := n;
end;

function Level1(n: Integer): Integer;
begin
  try
    Result := Level2(n) * 10;
  finally
    PrintLn('Level1 finally ' + IntToStr(n));
  end;
end;

procedure Run;
begin
  try
    PrintLn(Level1(1));
    PrintLn(Level1(5));
    PrintLn('not here');
  except
    on E: EMine do begin
      PrintLn('EMine ' + IntToStr(E.Code) + ' ' + E.Message);
      PrintLn(E.StackTrace);
    end;
    on E: Exception do PrintLn('other');
  end;
end;

Run;
// exit through finally
function F: Integer;
begin
  try
    Result := 1;
    exit;
  finally
    PrintLn('F finally');
  end;
  Result := 2;
end;
PrintLn(F);
// exception in handler replaces
try
  try
    raise Exception.Create('a');
  except
    on E: Exception do raise Exception.Create('b from ' + E.Message);
  end;
except
  on E: Exception do PrintLn(E.Message);
end;
// exception in finally replaces
try
  try
    raise Exception.Create('c');
  finally
    raise Exception.Create('d');
  end;
except
  on E: Exception do PrintLn(E.Message);
end;
PrintLn(Assigned(ExceptObject));
// no matching clause, else
try
  raise Exception.Create('e');
except
  on E: EMine do PrintLn('mine');
else
  PrintLn('else ' + ExceptObject.Message);
end;
Level1(7);

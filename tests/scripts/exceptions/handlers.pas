// Clauses are tried in order, the first whose class the object is or descends from wins.
type
  EBase = class(Exception) end;
  EDerived = class(EBase) end;

procedure Throw(kind: Integer);
begin
  case kind of
    1: raise EBase.Create('base');
    2: raise EDerived.Create('derived');
    3: raise Exception.Create('plain');
  end;
end;

var k: Integer;
for k := 1 to 3 do
  try
    Throw(k);
  except
    on E: EDerived do PrintLn('derived clause: ' + E.Message);
    on E: EBase do PrintLn('base clause: ' + E.ClassName + ' ' + E.Message);
  else
    PrintLn('else: ' + ExceptObject.ClassName);
  end;

// A handler without clauses takes everything; ExceptObject is the object only while it runs.
try
  Throw(2);
except
  PrintLn('bare: ' + ExceptObject.Message);
end;
PrintLn(ExceptObject = nil);

// A clause variable of its own scope; the object keeps its own fields.
try
  raise EDerived.Create('kept');
except
  on Err: EBase do begin
    var copy := Err;
    PrintLn(copy is EDerived);
    PrintLn(copy.Message);
  end;
end;

// Handled exceptions let the loop and the routine go on; exit, break and continue leave handlers.
function FirstFailing(limit: Integer): Integer;
var i: Integer;
begin
  Result := -1;
  for i := 0 to limit do
    try
      if i mod 3 = 2 then raise Exception.Create(IntToStr(i));
    except
      Result := i;
      exit;
    end;
end;
PrintLn(FirstFailing(10));

var count := 0;
while True do begin
  try
    Inc(count);
    if count < 3 then raise Exception.Create('again');
    break;
  except
    continue;
  end;
end;
PrintLn(count);

// Nothing matches and there is no else part: the exception goes on to the next try.
try
  try
    Throw(3);
  except
    on E: EBase do PrintLn('not this');
  end;
except
  on E: Exception do PrintLn('outer took: ' + E.Message);
end;

// Errors raised by the engine and by built-ins are caught as ECorvid objects that say where.
function Divide(a, b: Integer): Integer;
begin
  Result := a div b;
end;

try
  PrintLn(Divide(1, 0));
except
  on E: ECorvid do begin
    PrintLn(E.ClassName + ' / ' + E.ExceptionClass);
    PrintLn(E.Message);
    PrintLn(E.StackTrace);
  end;
end;

var a: array of Integer;
try
  a[3] := 1;
except
  on E: Exception do PrintLn(E.Message);
end;

var text := 'twelve';
try
  PrintLn(StrToInt(text));
except
  on E: Exception do PrintLn(E.ClassName + ': ' + E.Message);
end;

var o: TObject;
try
  PrintLn(o.ClassName);
except
  on E: Exception do PrintLn(E.Message);
end;

try
  Assert(1 > 2, 'arithmetic');
except
  on E: EAssertionFailed do PrintLn(E.ClassName + ': ' + E.Message);
end;

// Raising an ECorvid names it as user defined.
try
  raise ECorvid.Create('ECustom', 'by hand');
except
  on E: ECorvid do PrintLn(E.ExceptionClass + ' ' + E.Message);
end;
raise ECorvid.Create('ECustom', 'left the macro');

type
  TUtil = static class
    class function Twice(n: Integer): Integer;
  end;
  TParts = partial class
    A: Integer;
  end;
  TParts = partial class
    B: Integer;
    function Sum: Integer;
  end;
class function TUtil.Twice(n: Integer): Integer; begin Result := 2 * n; end;
function TParts.Sum: Integer; begin Result := A + B; end;
PrintLn(TUtil.Twice(21));
var p := TParts.Create;
p.A := 1; p.B := 2;
PrintLn(p.Sum);

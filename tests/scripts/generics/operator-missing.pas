// A specialisation whose argument lacks an operator the template uses: reported where the
// specialisation is asked for.
type
  TP = record a: Integer; end;
  TMath<T> = class
    function Sum(a, b: T): T;
    function Diff(a, b: T): T;
  end;

function TMath<T>.Sum(a, b: T): T;
begin
  Result := a + b;
end;

function TMath<T>.Diff(a, b: T): T;
begin
  Result := a - b;
end;

var ok: TMath<Integer>;
var text: TMath<String>;
var rec: TMath<TP>;

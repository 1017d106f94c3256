// Operators on values of a parameter are resolved in each specialisation.
type
  TMath<T> = class
    function Sum(a, b: T): T;
    function Diff(a, b: T): T;
    function Smaller(a, b: T): T;
    function Same(a, b: T): Boolean;
    procedure Accumulate(var total: T; step: T);
  end;

function TMath<T>.Sum(a, b: T): T;
begin
  Result := a + b;
end;

function TMath<T>.Diff(a, b: T): T;
begin
  Result := a - b;
end;

function TMath<T>.Smaller(a, b: T): T;
begin
  if a < b then Result := a else Result := b;
end;

function TMath<T>.Same(a, b: T): Boolean;
begin
  Result := a = b;
end;

procedure TMath<T>.Accumulate(var total: T; step: T);
begin
  total += step;
end;

type
  TJoin<T> = class
    function Sum(a, b: T): T;
    function Smaller(a, b: T): T;
  end;

  TBits<T> = class
    function Either(a, b: T): T;
    function Toggle(a, b: T): T;
  end;

function TJoin<T>.Sum(a, b: T): T;
begin
  Result := a + b;
end;

function TJoin<T>.Smaller(a, b: T): T;
begin
  if a <= b then Result := a else Result := b;
end;

function TBits<T>.Either(a, b: T): T;
begin
  Result := a or b;
end;

function TBits<T>.Toggle(a, b: T): T;
begin
  Result := a xor b;
end;

var mi := TMath<Integer>.Create;
var mf := TMath<Float>.Create;
PrintLn(mi.Sum(2, 3));
PrintLn(mi.Diff(2, 3));
PrintLn(mf.Sum(0.5, 0.25));
PrintLn(mi.Smaller(7, -7));
PrintLn(mf.Same(0.5, 0.5));
var total := 10;
mi.Accumulate(total, 5);
PrintLn(total);
var js := TJoin<String>.Create;
PrintLn(js.Sum('ab', 'cd'));
PrintLn(js.Smaller('pear', 'apple'));
var bb := TBits<Boolean>.Create;
PrintLn(bb.Either(False, True));
PrintLn(bb.Toggle(True, True));
PrintLn(TBits<Integer>.Create.Either(4, 1));
PrintLn(TBits<Integer>.Create.Toggle(6, 3));

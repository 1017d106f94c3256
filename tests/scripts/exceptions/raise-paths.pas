// A raise leaves every kind of place it can stand in: statements, values, calls through values,
// properties, constructors, loops; and an object freed on the way runs its destructor.
type
  ETest = class(Exception) end;
  TProc = procedure;
  TGuard = class
    Name: String;
    constructor Create(n: String);
    destructor Destroy; override;
  end;
  TBox = class
    function GetValue: Integer;
    property Value: Integer read GetValue;
    constructor Create(fail: Boolean);
  end;

constructor TGuard.Create(n: String);
begin
  Name := n;
end;

destructor TGuard.Destroy;
begin
  PrintLn('destroying ' + Name);
  try
    raise ETest.Create('inside destructor');
  except
    on E: ETest do PrintLn('destructor handled: ' + E.Message);
  end;
  inherited;
end;

function TBox.GetValue: Integer;
begin
  raise ETest.Create('getter');
end;

constructor TBox.Create(fail: Boolean);
begin
  if fail then raise ETest.Create('constructor');
end;

function Fails(tag: String): Integer;
begin
  raise ETest.Create(tag);
end;

procedure Guarded;
var g: TGuard;
begin
  g := TGuard.Create('local');
  Fails('with a guard');
end;

procedure Attempt(tag: String; p: TProc);
begin
  try
    p();
    PrintLn(tag + ': no exception');
  except
    on E: ETest do PrintLn(tag + ': ' + E.Message);
  end;
end;

Attempt('value', procedure begin PrintLn(1 + Fails('in a sum')); end);
Attempt('statement', procedure begin Fails('as a statement'); end);
Attempt('loop', procedure begin for var i := 1 to 3 do if i = 2 then Fails('in a loop ' + IntToStr(i)); end);
Attempt('case', procedure begin case 2 of 1: ; 2: Fails('in a case'); end; end);
Attempt('getter', procedure begin PrintLn(TBox.Create(False).Value); end);
Attempt('constructor', procedure begin var b := TBox.Create(True); PrintLn('not here'); end);
Attempt('guard', procedure begin Guarded; end);
Attempt('map', procedure begin
  var a: array of Integer := [1, 2];
  PrintLn(a.Map(lambda (x: Integer): Integer => Fails('in a map')).Length);
end);
Attempt('nested finally', procedure begin
  try
    try
      Fails('deep');
    finally
      PrintLn('inner finally');
    end;
  finally
    PrintLn('outer finally');
  end;
end);
Attempt('handled inside', procedure begin
  try
    Fails('first');
  except
    PrintLn('took ' + ExceptObject.Message);
  end;
end);

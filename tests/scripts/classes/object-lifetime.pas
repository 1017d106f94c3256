// Destruction: explicit Free and Destroy, implicit destructors when the last reference goes,
// destroyed objects refusing member access.
type
  TNoisy = class
    FName: String;
    constructor Create(name: String);
    destructor Destroy; override;
  end;
  TQuiet = class
    FValue: Integer;
    procedure Show;
  end;
  TFailing = class
    destructor Destroy; override;
  end;

constructor TNoisy.Create(name: String);
begin
  FName := name;
end;

destructor TNoisy.Destroy;
begin
  PrintLn('destroying ' + FName);
end;

procedure TQuiet.Show;
begin
  if Self = nil then PrintLn('static call on nil') else PrintLn(FValue);
end;

destructor TFailing.Destroy;
begin
  var zero := 0;
  PrintLn(1 div zero);
end;

var a := TNoisy.Create('a');
a.Free;
PrintLn(Assigned(a));

var b := TNoisy.Create('b');
b := nil;
PrintLn('after b := nil');

procedure Scope;
begin
  var c := TNoisy.Create('c');
  PrintLn('leaving scope');
end;
Scope;

var q: TQuiet := nil;
q.Show;
q.Free;
q := TQuiet.Create;
q.FValue := 7;
q.Show;

var f := TFailing.Create;
f := nil;
PrintLn('release went on');

var d := TNoisy.Create('d');
q.Destroy;
q.Show;

// A generic class with an interface, a class operator, a destructor, a field of an ordinary class and
// a method that reads a global variable: each behaves as in a hand-written class.
type
  ISource<T> = interface
    function Next: T;
  end;
  TOwnerThing = class Name: String; end;
  TRepeat<T> = class(TObject, ISource<T>)
    FValue: T;
    Owner: TOwnerThing;
    constructor Create(v: T);
    destructor Destroy; override;
    function Next: T;
    procedure AddTo(x: T);
    class operator += T uses AddTo;
  end;

var Made := 0;

constructor TRepeat<T>.Create(v: T);
begin
  FValue := v;
  Made += 1;
end;

destructor TRepeat<T>.Destroy;
begin
  PrintLn('destroying ' + ClassName);
  inherited;
end;

function TRepeat<T>.Next: T;
begin
  Result := FValue;
end;

procedure TRepeat<T>.AddTo(x: T);
begin
  FValue := FValue + x;
end;

var r := TRepeat<String>.Create('ab');
r.Owner := new TOwnerThing;
r.Owner.Name := 'owner';
r += 'cd';
var src: ISource<String> := r;
PrintLn(src.Next);
PrintLn(r.Owner.Name);
var n := TRepeat<Integer>.Create(1);
n += 41;
PrintLn(n.Next);
PrintLn(Made);
n.Free;

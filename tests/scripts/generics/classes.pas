// Generic classes: one specialisation per argument list, shared by every use; members of the
// parameter types; methods, properties, constructors, virtual methods and class methods.
type
  TBox<T> = class
  private
    FValue: T;
    class var FMade: Integer;
  public
    constructor Create(v: T); virtual;
    function Get: T;
    procedure Put(v: T);
    function Describe: String; virtual;
    class function Made: Integer;
    property Value: T read FValue write FValue;
  end;

  TLabelled = class(TBox<String>)
    function Describe: String; override;
  end;

constructor TBox<T>.Create(v: T);
begin
  FValue := v;
  Inc(FMade);
end;

function TBox<T>.Get: T;
begin
  Result := FValue;
end;

procedure TBox<T>.Put(v: T);
begin
  FValue := v;
end;

function TBox<T>.Describe: String;
begin
  Result := ClassName + '(' + VarToStr(FValue) + ')';
end;

class function TBox<T>.Made: Integer;
begin
  Result := FMade;
end;

function TLabelled.Describe: String;
begin
  Result := 'label ' + inherited Describe;
end;

var b: TBox<Integer>;
var c: TBox<Integer>;
b := TBox<Integer>.Create(1);
c := TBox<Integer>.Create(2);
var s := TBox<String>.Create('a');
PrintLn(b.ClassType = c.ClassType);
PrintLn(b.ClassName + ' ' + s.ClassName);
PrintLn(TObject(s) is TBox<Integer>);
b.Put(b.Get + 40);
PrintLn(b.Value);
s.Value := s.Value + 'b';
PrintLn(s.Describe);
PrintLn(TBox<Integer>.Made);
PrintLn(TBox<String>.Made);
var boxed: TBox<String> := TLabelled.Create('x');
PrintLn(boxed.Describe);

// A class that refers to itself through its own specialisation.
type
  TNode<T> = class
    Value: T;
    Next: TNode<T>;
    function Last: TNode<T>;
  end;

function TNode<T>.Last: TNode<T>;
begin
  Result := Self;
  while Result.Next <> nil do
    Result := Result.Next;
end;

var n := TNode<Float>.Create;
n.Next := TNode<Float>.Create;
n.Next.Value := 2.5;
PrintLn(n.Last.Value);
PrintLn(n.Last.ClassName);

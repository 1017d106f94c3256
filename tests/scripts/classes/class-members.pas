// Class constants, class variables, class methods, metaclasses and virtual constructors; a
// class that refers to itself and a forward declaration.
type
  TNode = class;
  TBase = class
    FCount: Integer;
    const Step = 2;
    class var Made: Integer;
    class function Describe: String; virtual;
    constructor Create; virtual;
  end;
  TDerived = class(TBase)
    class function Describe: String; override;
    constructor Create; override;
  end;
  TBaseClass = class of TBase;
  TNode = class
    Next: TNode;
    Value: Integer;
  end;
  TLink = class
    Next: TLink;
  end;

class function TBase.Describe: String;
begin
  Result := 'base ' + ClassName;
end;

constructor TBase.Create;
begin
  FCount := Step;
  Made := Made + 1;
end;

class function TDerived.Describe: String;
begin
  Result := 'derived / ' + inherited Describe;
end;

constructor TDerived.Create;
begin
  inherited Create;
  FCount := FCount + 10;
end;

var k: TBaseClass := TDerived;
PrintLn(k.Describe);
PrintLn(TBase.Describe);
var o := k.Create;
PrintLn(o.ClassName + ' ' + IntToStr(o.FCount));
k := TBase;
PrintLn(k.Create.FCount);
PrintLn(o.Describe);
PrintLn(TBase.Made);
PrintLn(o.ClassType.ClassName);
PrintLn(Assigned(k));

var head: TNode := nil;
for var i := 1 to 3 do begin
  var n := TNode.Create;
  n.Value := i;
  n.Next := head;
  head := n;
end;
var p := head;
while p <> nil do begin
  Print(p.Value);
  p := p.Next;
end;
PrintLn('');
var l := TLink.Create;
l.Next := TLink.Create;
PrintLn(l.Next.Next = nil);

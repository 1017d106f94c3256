// Interfaces: classes implement them, values made by casts call the class's methods, keep
// the object alive and compare by identity.
type
  ISpeaker = interface
    function Speak: String;
  end;
  INamed = interface(ISpeaker)
    ['{6F1C2A4E-0000-0000-0000-000000000001}']
    function Name: String;
    property Title: String read Name;
  end;
  TAnimal = class(TObject, INamed)
    FName: String;
    constructor Create(n: String);
    destructor Destroy; override;
    function Speak: String; virtual;
    function Name: String;
  end;
  TDog = class(TAnimal)
    function Speak: String; override;
  end;
  TRock = class
  end;

constructor TAnimal.Create(n: String); begin FName := n; end;
destructor TAnimal.Destroy; begin PrintLn('gone: ' + FName); end;
function TAnimal.Speak: String; begin Result := '...'; end;
function TAnimal.Name: String; begin Result := FName; end;
function TDog.Speak: String; begin Result := 'Woof'; end;

var n: INamed := TDog.Create('Rex');
PrintLn(n.Name + ' says ' + n.Speak);
PrintLn(n.Title);
var s: ISpeaker := n as ISpeaker;
PrintLn(s.Speak);
PrintLn((s as TAnimal).FName);
var d := TDog.Create('Max');
PrintLn(d implements INamed);
PrintLn(TRock.Create implements ISpeaker);
var a: ISpeaker := d;
var b: ISpeaker := d;
PrintLn(a = b);
PrintLn(a = a);
PrintLn(Assigned(a));
n := nil;
PrintLn('n cleared');
s := nil;
PrintLn('s cleared');

// A method used as a routine value keeps the object it was taken from, and a virtual method is
// looked up in that object's class when the value is made.
type
  TNotify = procedure(msg: String);
  TCounter = class
    FName: String;
    FHits: Integer;
    procedure Hit(msg: String); virtual;
    class function Label: String;
  end;
  TLoud = class(TCounter)
    procedure Hit(msg: String); override;
  end;
  TLabel = function: String;
procedure TCounter.Hit(msg: String);
begin
  FHits := FHits + 1;
  PrintLn(FName + ' got ' + msg + ' (' + IntToStr(FHits) + ')');
end;
procedure TLoud.Hit(msg: String);
begin
  inherited Hit(UpperCase(msg));
end;
class function TCounter.Label: String; begin Result := 'label of ' + ClassName; end;

var a := TCounter.Create;
a.FName := 'a';
var b: TCounter := TLoud.Create;
b.FName := 'b';
var n: TNotify := a.Hit;
n('one');
n('two');
n := b.Hit;
a := nil;
n('three');
var f: TLabel := TLoud.Label;
PrintLn(f());

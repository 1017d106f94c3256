type
  TList = class
  private
    FItems: array of String;
    FName: String;
    function GetItem(i: Integer): String;
    procedure SetItem(i: Integer; v: String);
    function GetCount: Integer;
    procedure SetName(v: String);
  public
    property Items[i: Integer]: String read GetItem write SetItem; default;
    property Count: Integer read GetCount;
    property Name: String read FName write SetName;
    procedure Add(s: String);
    procedure Dump;
  end;

function TList.GetItem(i: Integer): String; begin Result := FItems[i]; end;
procedure TList.SetItem(i: Integer; v: String); begin FItems[i] := v; end;
function TList.GetCount: Integer; begin Result := FItems.Length; end;
procedure TList.SetName(v: String); begin FName := UpperCase(v); end;
procedure TList.Add(s: String); begin FItems.Add(s); end;
procedure TList.Dump;
begin
  for var i := 0 to Count - 1 do PrintLn(Name + ' ' + IntToStr(i) + ' ' + Items[i]);
end;

var l := TList.Create;
l.Add('a'); l.Add('b');
l.Name := 'list';
l[1] := 'B';
l.Items[0] := l[1] + '!';
PrintLn(l.Count);
l.Dump;

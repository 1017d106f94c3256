type
  TDoc = class(TCustomAttribute)
    FText: String;
    constructor Create(text: String);
  end;
  TMarker = class(TCustomAttribute)
  end;
  [TDoc('a thing')]
  [TMarker]
  TThing = class
    [TDoc('its name')]
    Name: String;
    [TMarker, TDoc('says hello')]
    procedure Hello;
  end;
constructor TDoc.Create(text: String); begin FText := text; end;
procedure TThing.Hello; begin PrintLn('hello ' + Name); end;
var t := TThing.Create;
t.Name := 'x';
t.Hello;

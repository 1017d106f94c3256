type
  TThing = class
    procedure Touch; virtual;
  end;
procedure TThing.Touch;
begin
end;
var t: TThing;
t.Touch;

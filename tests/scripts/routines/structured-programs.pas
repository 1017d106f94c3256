function IsEven(n : Integer) : Boolean; forward;
function IsOdd(n : Integer) : Boolean;
begin
   if n = 0 then Result := False else Result := IsEven(n - 1);
end;
function IsEven(n : Integer) : Boolean;
begin
   if n = 0 then Result := True else Result := IsOdd(n - 1);
end;
procedure AddTo(var s : String; const tail : String);
begin
   s := s + tail;
end;
function Tag(name : String; content : String = '') : String;
begin
   Result := '<' + name + '>' + content + '</' + name + '>';
end;
procedure Nothing();
begin
end;
var text := 'a';
var i : Integer;
for i := 1 to 3 do AddTo(text, 'b');
PrintLn(text);
PrintLn(IsEven(10), ' ', IsOdd(7), ' ', IsEven(3));
PrintLn(Tag('b', Tag('i', 'x')) + Tag('br'));
Nothing();
Nothing;
Tag('ignored');
var f : Float := 1;
function Half(x : Float) : Float;
begin
   Result := x / 2;
end;
PrintLn(Half(3), ' ', Half(f));

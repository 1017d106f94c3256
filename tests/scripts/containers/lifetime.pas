// Containers are script classes: a macro derives from them, and their containers go with Destroy
// or with the object. A container may hold itself.
type
  TTaggedList = class(TStringList)
    Tag: String;
    constructor Create(aTag: String);
    begin
      inherited Create;
      Tag := aTag;
      Sorted := True;
    end;
    destructor Destroy; override;
    begin
      PrintLn('destroying ', Tag, ' with ', Count);
      inherited Destroy;
    end;
  end;

var tagged := TTaggedList.Create('t');
tagged.Add('b');
tagged.Add('a');
PrintLn(tagged.ClassName, ' ', tagged.Tag, ' ', tagged.CommaText, ' ', tagged is TStrings);
var strings: TStrings := tagged;
strings.Add('c');
PrintLn(strings.Text.Length);
tagged.Free;
try
  strings.Add('d');
except
  on e: Exception do PrintLn(e.Message);
end;

var list := TList.Create;
list.Add(list);
var stack := TStack.Create;
stack.Push(list);
list.Add(stack);
PrintLn(TList(list[0]) = list, ' ', list.Count);
list.Destroy;
try
  PrintLn(list.Count);
except
  on e: Exception do PrintLn(e.Message);
end;
PrintLn(stack.Count);

var dropped := TTaggedList.Create('dropped');
dropped.Add('x');
dropped := nil;
var kept := TTaggedList.Create('kept at the end');
PrintLn('done');

unit GenericStack;

interface

type
  TStack<T> = class
  private
    FItems: array of T;
  public
    procedure Push(item: T);
    function Pop: T;
    function Empty: Boolean;
  end;

var Shared: TStack<String>;

implementation

procedure TStack<T>.Push(item: T);
begin
  FItems.Push(item);
end;

function TStack<T>.Pop: T;
begin
  Result := FItems.Pop;
end;

function TStack<T>.Empty: Boolean;
begin
  Result := FItems.Length = 0;
end;

initialization
  Shared := TStack<String>.Create;
  Shared.Push('from the unit');
end.

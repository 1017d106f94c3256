// Generic interfaces, one of which names itself, implemented by ordinary classes.
type
  ISource<T> = interface
    function Next: T;
    function Again: ISource<T>;
  end;

  TCounter = class(TObject, ISource<Integer>)
    FCount: Integer;
    function Next: Integer;
    function Again: ISource<Integer>;
  end;

  TWords = class(TObject, ISource<String>)
    function Next: String;
    function Again: ISource<String>;
  end;

function TCounter.Next: Integer;
begin
  Inc(FCount);
  Result := FCount;
end;

function TCounter.Again: ISource<Integer>;
begin
  Result := Self;
end;

function TWords.Next: String;
begin
  Result := 'word';
end;

function TWords.Again: ISource<String>;
begin
  Result := Self;
end;

var counter: ISource<Integer> := TCounter.Create;
counter.Next;
PrintLn(counter.Again.Next);
var words: ISource<String> := TWords.Create;
PrintLn(words.Again.Next);

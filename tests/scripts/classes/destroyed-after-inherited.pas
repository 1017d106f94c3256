// Statements after the inherited destructor already see the object as destroyed.
type
  TThing = class
    FName: String;
    destructor Destroy; override;
  end;
destructor TThing.Destroy;
begin
  PrintLn('before: ' + FName);
  inherited;
  PrintLn('after: ' + FName);
end;
var t := TThing.Create;
t.FName := 'x';
t.Free;

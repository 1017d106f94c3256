type
  TAccount = class
    Balance: Integer;
    readonly;
  end;
var a := TAccount.Create;
a.Balance := 0;

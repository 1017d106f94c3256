type
  TAccount = class
    Owner: String = 'nobody';
    Balance: Integer = 100;
    readonly;
    Limit, Fee: Integer;
    procedure Deposit(n: Integer);
  end;
procedure TAccount.Deposit(n: Integer); begin Balance := Balance + n; end;
var a := TAccount.Create;
a.Deposit(5);
PrintLn(a.Owner + ' ' + IntToStr(a.Balance) + ' ' + IntToStr(a.Limit));
a.Balance := 0;

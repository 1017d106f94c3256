// Overloads taking classes: the nearest class wins, a base object never goes to a derived
// parameter, and a derived class's method wins over its ancestor's at equal cost.
type
  TBase = class
    procedure Take(x: Integer); overload;
  end;
  TDerived = class(TBase)
    procedure Take(x: Integer); overload;
  end;
  TMore = class(TDerived) end;

procedure TBase.Take(x: Integer); begin PrintLn('TBase.Take'); end;
procedure TDerived.Take(x: Integer); begin PrintLn('TDerived.Take'); end;

procedure P(o: TDerived); overload; begin PrintLn('P(TDerived)'); end;
procedure P(o: TBase); overload; begin PrintLn('P(TBase)'); end;
procedure Q(o: TBase); overload; begin PrintLn('Q(TBase)'); end;
procedure Q(o: TObject); overload; begin PrintLn('Q(TObject)'); end;

var b := TBase.Create;
var m := TMore.Create;
P(b);
P(m);
Q(m);
Q(TObject.Create);
m.Take(1);

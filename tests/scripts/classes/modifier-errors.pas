type
  TUtil = class static
    procedure Inst;
  end;
  TPlain = class
  end;
  TPlain = class partial
  end;
  TP2 = partial class(TPlain)
  end;
  TP2 = class abstract partial
  end;
var u := TUtil.Create;

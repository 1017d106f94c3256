type
  TBase = class end;
  TDerived = class(TBase) end;
  TOther = class end;
  TBaseClass = class of TBase;
  TDerivedClass = class of TDerived;
var k: TBaseClass := TDerived;
var d := TDerivedClass(k);
PrintLn(d.ClassName);
var e := k as TDerived;
PrintLn(e.ClassName);
var o: TClass := TOther;
PrintLn((o as TBase).ClassName);

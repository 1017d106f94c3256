// An array of a derived class seen through an array of its base can be given a base object;
// reading a derived field of it fails instead of reading past the object.
type
  TBase = class end;
  TDerived = class(TBase)
    Extra: String;
  end;
var ds: array of TDerived;
var bs: array of TBase;
bs := ds;
bs.Add(TBase.Create);
PrintLn(ds.Length);
PrintLn(ds[0].Extra);

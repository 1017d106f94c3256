type
  TMarker = class(TCustomAttribute) end;
  TThing = class
    [TMarker]
  end;
  [TObject]
  TOther = class end;

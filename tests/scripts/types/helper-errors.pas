type
  TRec = record X: Integer; end;
  TP = procedure;
  H1 = record helper for TObject
  end;
  H2 = class helper for TRec
  end;
  H3 = helper for TP
  end;
  H4 = helper for Integer
  protected
    function F: Integer;
  end;
function H4.F: Integer; begin Result := Self; end;

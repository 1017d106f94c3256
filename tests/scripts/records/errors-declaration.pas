// Compile errors of record declarations, each at its place.
type TEmpty = record
end;
type TBad = record
  protected
  A: Integer;
  A: String;
  public
  public
  B;
  C = 1 + Length(ParamStr(0));
end;
type TSelf = record
  Me: TSelf;
end;

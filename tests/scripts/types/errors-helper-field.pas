// A helper adds no storage to the values it helps.
type TIntHelper = helper for Integer
  Extra: Integer;
end;

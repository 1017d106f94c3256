// A template that needs a longer argument list of itself each time is stopped.
type TChain<T> = class Next: TChain<array of T>; end;
var c: TChain<Integer>;

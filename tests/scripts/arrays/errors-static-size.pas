// A static array may not ask for more cells than the limit.
type TBig = array [1..5000, 1..5000] of Integer;

// Compile errors of static array bounds.
var n := 3;
var a: array [0..n] of Integer;
var b: array [0.5..2] of Integer;
var c: array [0..'z'] of Integer;
var d: array [5..1] of Integer;
var e: array [0, 1] of Integer;

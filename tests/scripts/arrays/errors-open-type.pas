// array of const is a parameter type only.
var x: array of const;

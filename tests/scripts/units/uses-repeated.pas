uses Repeats;

var i: Integer;
i := 'not a number';

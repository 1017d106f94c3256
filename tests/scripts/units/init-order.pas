// Shapes uses Counters, so Counters starts first and ends last, whatever order the clause names.
uses Shapes, Counters;

PrintLn('area ', Area(2, 3));

type
  TDay = (Mon, Tue);
  TNums = set of Integer;
  TDays = set of TDay;
var d: TDays;
Include(d, 'x');
var n := 5;
Include(n, Mon);

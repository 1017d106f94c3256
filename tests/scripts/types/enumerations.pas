type
  TColor = (Red, Green = 5, Blue);
  TDir = enum (North, East, South, West);
  TStyle = flags (Bold, Italic, Underline);
var c := Blue;
PrintLn(c.Name + ' ' + IntToStr(c.Value));
var d := TDir.South;
PrintLn(d.Name + ' ' + IntToStr(d.Value));
PrintLn(TStyle.Underline.Value);
PrintLn(TStyle.Italic.Name);
PrintLn(TDir.ByName('West').Name);
PrintLn(TDir.ByName('TDir.East').Value);
PrintLn(TDir.ByName('Nowhere').Value);
PrintLn(TColor.Low.Name + '..' + TColor.High.Name);
var x := TColor(3);
PrintLn(x.Name);
PrintLn(TDir(9).Name);

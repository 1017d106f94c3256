// A destructor that fails while another exception travels: its error is reported, the other goes on.
type TG = class destructor Destroy; override; end;
destructor TG.Destroy; begin raise Exception.Create('from destructor'); end;
procedure P; var g: TG; begin g := TG.Create; raise Exception.Create('outer'); end;
try P; except on E: Exception do PrintLn('caught ' + E.Message); end;
PrintLn('end');

// The RegEx instance: IsMatch, Match with its groups, Replace, and a macro's own TRegExApi.
PrintLn(RegEx.Match('xaay', 'a+', False, False));
PrintLn(Format('%d %d %d %s', [RegEx.Index, RegEx.Length, RegEx.GroupCount, RegEx.GroupValue(0)]));
if RegEx.IsMatch('zzz', 'z', False, False) then PrintLn(RegEx.Value);
PrintLn(RegEx.Match('key=value', '(\w+)=(\w+)', False, False));
PrintLn(RegEx.GroupValue(2) + '/' + RegEx.GroupValue(1));
PrintLn(RegEx.Replace('banana', 'a', '[$&]', False, False));
PrintLn(RegEx.Replace('one two', '(\w+) (\w+)', '\U2 $1', False, False));
PrintLn(RegEx.IsMatch('a'#13#10'b', '^b', False, True));
PrintLn(RegEx.IsMatch('xabc', 'ABC', True, False));
var own := TRegExApi.Create;
own.Match('hello', 'l+', False, False);
PrintLn(Format('%d %d', [own.Index, RegEx.Index]));
try RegEx.Match('abc', '', False, False); except on e: Exception do PrintLn(e.Message); end;
try RegEx.Match('abc', 'a(b', False, False); except on e: Exception do PrintLn(e.Message); end;
RegEx.Match('abc', 'z', False, False);
PrintLn(RegEx.Success);
RegEx.GroupValue(0);

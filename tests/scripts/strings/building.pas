// Trimming, filling up, repeating, replacing, reversing and quoting.
var tab := #9;
var x := 'x';
var s := tab + ' ab c ' + #13#10;
PrintLn('[' + TrimLeft(s).Replace(#13#10, '/') + '|' + TrimRight(s).Replace(tab, 'T') + '|' + Trim(s) + '|' + Trim('') + '|' + Trim(#0 + #1 + ' ') + ']');
PrintLn('[' + Trim('abcdef', 1, 2) + '|' + Trim('abcdef', -1, -1) + '|' + Trim('abcdef', 3, 3) + '|' + Trim('abcdef', 4, 1) + '|' + Trim('abc', 0, 2) + ']');
PrintLn('[' + PadLeft('7', 3, '0') + '|' + PadLeft('7', 3) + '|' + PadLeft('1234', 3, '0') + '|' + PadRight('ab', 4, '.,') + '|' + PadRight('ab', -1) + ']');
PrintLn('[' + StringOfChar('xy', 3) + '|' + StringOfChar('', 2) + '|' + StringOfChar('x', 0) + ']');
PrintLn('[' + StringOfString('ab', 3) + '|' + DupeString('ab', 0) + '|' + DupeString('', 5) + '|' + x.Dupe(4) + ']');
PrintLn('[' + StrReplace('aaa', 'aa', 'b') + '|' + StrReplace('abc', '', 'x') + '|' + StrReplace('a.b.c', '.', '') + '|' + StrReplace('abab', 'b', 'bb') + ']');
PrintLn('[' + ReverseString('abc') + '|' + ReverseString('') + ']');
var pair := Chr($1F600);
var r := ReverseString('a' + pair + 'b');
Print(r = 'b' + pair + 'a'); Print(' '); PrintLn(Length(r));
// A lone surrogate unit is reversed as it stands.
PrintLn(ReverseString(#$D800 + 'x') = 'x' + #$D800);
PrintLn(QuotedStr('it''s') + ' ' + QuotedStr('') + ' ' + QuotedStr('say "hi"', '"') + ' ' + QuotedStr('x', '<>'));
var abc := 'abc';
var spaced := '  x ';
var dashed := 'x-y';
PrintLn(abc.QuotedString + ' ' + spaced.Trim + '|' + abc.Trim(1, 1) + ' ' + x.PadLeft(3, '*') + ' ' + x.PadRight(3, '*') + ' ' + dashed.Replace('-', '+') + ' ' + abc.Reverse);

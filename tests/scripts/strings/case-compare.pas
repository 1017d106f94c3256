// Case mapping and comparison (cases that hold in every default locale). Comparisons print only their sign where the size is not defined.
function Sign3(i: Integer): String;
begin
  if i < 0 then Result := '<' else if i > 0 then Result := '>' else Result := '=';
end;
var mixed := 'Hello Wörld ß';
PrintLn(LowerCase(mixed) + '|' + UpperCase(mixed) + '|' + AnsiLowerCase('ÀÉ') + '|' + AnsiUpperCase('àé'));
PrintLn(ASCIILowerCase('ÀBC') + '|' + ASCIIUpperCase('àbc') + '|' + mixed.ToLower + '|' + mixed.ToUpper + '|' + mixed.LowerCase + mixed.UpperCase);
Print(SameText('abc', 'ABC')); Print(SameText('äb', 'ÄB')); Print(SameText('ab', 'abc')); Print(SameText('', '')); PrintLn(mixed.EqualsText('HELLO wörlD SS'));
Print(Sign3(CompareText('abc', 'ABD'))); Print(Sign3(CompareText('b', 'A'))); Print(Sign3(CompareText('ab', 'ABC'))); Print(Sign3(CompareText('ABC', 'ab'))); Print(Sign3(CompareText('ä', 'Ä'))); PrintLn(Sign3(CompareText('ä', 'b')));
// '_' sorts after the letters once they are folded to upper case.
Print(Sign3(CompareText('_', 'a'))); Print(Sign3(AnsiCompareText('x', 'X'))); PrintLn(Sign3(mixed.CompareText('hello')));
Print(CompareStr('a', 'b')); Print(' '); Print(CompareStr('b', 'a')); Print(' '); Print(CompareStr('ab', 'a')); Print(' '); Print(CompareStr('a', 'a')); Print(' '); PrintLn(mixed.CompareTo('hello'));
Print(Sign3(AnsiCompareStr('a', 'b'))); Print(Sign3(AnsiCompareStr('b', 'a'))); PrintLn(Sign3(AnsiCompareStr('b', 'b')));
Print(CompareLocaleStr('a', 'A', 'en', False)); Print(' '); Print(CompareLocaleStr('a', 'B', 'en', True)); Print(' '); Print(CompareLocaleStr('z', 'ä', 'sv', True)); Print(' '); PrintLn(CompareLocaleStr('z', 'ä', 'de', True));
PrintLn(mixed.LocaleCompare('a', 'fr', True));
Print(StrMatches('report.txt', '*.txt')); Print(StrMatches('report.txt', 'R?PORT.*')); Print(StrMatches('a.b', '*')); Print(StrMatches('', '*')); Print(StrMatches('x1', 'x[0-9]')); PrintLn(StrMatches('xa', 'x[!0-9]'));
Print(StrMatches('report.txt', '*.doc')); Print(StrMatches('ab', 'a')); Print(StrMatches('a', 'a?')); Print(StrMatches('x5', 'x[!0-9]')); Print(StrMatches('x', 'x[a')); PrintLn(mixed.Matches('h*ß'));

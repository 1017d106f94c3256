// Searching: positions count from 1, 0 (or -1 for FindDelimiter) when nothing is found.
var h := 'abcabc';
var e := '';
Print(Pos('b', h)); Print(' '); Print(Pos('x', h)); Print(' '); Print(Pos(e, h)); Print(' '); Print(Pos('abc', h)); Print(' '); PrintLn(Pos('c', ''));
Print(Pos('b', h, 3)); Print(' '); Print(Pos('b', h, 0)); Print(' '); Print(Pos('b', h, 6)); Print(' '); Print(Pos('b', h, 7)); Print(' '); Print(PosEx('a', h, 2)); Print(' '); PrintLn(PosEx('a', h, -1));
Print(RevPos('b', h)); Print(' '); Print(RevPos('abc', h)); Print(' '); Print(RevPos('x', h)); Print(' '); PrintLn(RevPos(e, h));
Print(StrFind(h, 'c')); Print(' '); Print(StrFind(h, 'c', 4)); Print(' '); Print(StrFind(h, 'c', 7)); Print(' '); PrintLn(h.IndexOf('bc', 3));
Print(StrBeginsWith(h, 'ab')); Print(StrBeginsWith(h, e)); Print(StrBeginsWith('a', 'ab')); Print(StrEndsWith(h, 'bc')); Print(StrEndsWith(h, e)); PrintLn(StrEndsWith(h, 'ab'));
Print(StrContains(h, 'ca')); Print(StrContains(h, e)); Print(StrContains(h, 'cb')); PrintLn(StrContains(e, e));
PrintLn('[' + StrAfter('a=b=c', '=') + '|' + StrAfterLast('a=b=c', '=') + '|' + StrAfter('abc', '=') + '|' + StrAfterLast('abc', '=') + ']');
PrintLn('[' + StrBefore('a=b=c', '=') + '|' + StrBeforeLast('a=b=c', '=') + '|' + StrBefore('abc', '=') + '|' + StrBeforeLast('abc', '=') + ']');
PrintLn('[' + StrAfter('a::b', '::') + '|' + StrBefore('abc', e) + '|' + StrAfter('abc', e) + ']');
PrintLn('[' + StrBetween('x[y]z', '[', ']') + '|' + StrBetween('x[y', '[', ']') + '|' + StrBetween('xy]', '[', ']') + '|' + StrBetween('<<a>>', '<<', '>>') + ']');
PrintLn('[' + StrBetween('a]b[c]', '[', ']') + '|' + StrBetween('[]', '[', ']') + ']');
Print(IsDelimiter(',;', 'a,b', 2)); Print(IsDelimiter(',;', 'a,b', 1)); Print(IsDelimiter(',;', 'a,b', 0)); PrintLn(IsDelimiter(',;', 'a,b', 4));
Print(LastDelimiter(',;', 'a,b;c')); Print(' '); Print(LastDelimiter(',', 'abc')); Print(' '); Print(FindDelimiter(',', 'abc')); Print(' '); PrintLn(FindDelimiter(',;', 'a,b;c'));
Print(FindDelimiter(',;', 'a,b;c', 3)); Print(' '); Print(FindDelimiter(',;', 'a,b;c', 5)); Print(' '); Print(FindDelimiter(',', 'a,', 9)); Print(' '); PrintLn(FindDelimiter(',', ',a', -4));
Print(h.StartsWith('abc')); Print(h.EndsWith('c')); Print(h.Contains('bca')); Print(' '); Print(h.After('b')); Print(' '); Print(h.AfterLast('b')); Print(' '); Print(h.Before('c')); Print(' '); Print(h.BeforeLast('c')); Print(' '); PrintLn(h.Between('a', 'c'));

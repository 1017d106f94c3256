// Splitting, joining, packing arrays of strings and replacing macros.
PrintLn(StrJoin(StrSplit('a,b,', ','), '|') + ' ' + StrJoin(StrSplit('', ','), '|') + '.');
PrintLn(StrJoin(StrSplit('ab', ''), '|') + ' [' + StrJoin(StrSplit('', ''), '|') + ']');
PrintLn(StrJoin(StrSplit('a::b:::c', '::'), '|') + ' ' + StrJoin(StrSplit('::', '::'), '|'));
PrintLn(StrJoin(StrSplit('x', ','), '|') + ' [' + StrJoin([], ',') + '] ' + StrJoin(['one'], ',') + ' ' + StrJoin(['a', 'b', 'c'], ''));
var csv := 'red;green;;blue;';
PrintLn(csv.Split(';').Join('+') + ' ' + StrJoin(StrArrayPack(StrSplit(csv, ';')), '+') + ' ' + csv.Split(';').Pack.Join('/'));
var macros := 'Hi $name$, $unknown$ $$ $name$!';
PrintLn(StrReplaceMacros(macros, ['name', 'Bob'], '$'));
PrintLn(macros.ReplaceMacros(['name', 'Ann', 'name', 'Zoe', 'unknown', '?'], '$'));
PrintLn(StrReplaceMacros('<<a>> <<b>> <<c', ['a', '1', 'b', '2'], '<<', '>>'));
PrintLn('[' + StrReplaceMacros('keep $a$', ['a', 'x'], '') + '] [' + StrReplaceMacros('', ['a', 'x'], '$') + ']');
PrintLn(StrReplaceMacros('$a$$b$', ['a', 'x', 'b', 'y'], '$'));
PrintLn(StrReplaceMacros('no end $a', ['a', 'x'], '$'));
PrintLn(StrReplaceMacros('$a$', ['a', 'x', 'b'], '$'));

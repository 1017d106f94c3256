var locale := 'qq-ZZ';
PrintLn(CompareLocaleStr('a', 'b', 'en', True));
PrintLn(CompareLocaleStr('a', 'b', locale, True));

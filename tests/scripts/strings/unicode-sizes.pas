// Normalisation, accents, ASCII test, translation and byte sizes.
var composed := 'é';
var decomposed := 'e' + #$301;
var form := 'NFKC';
PrintLn(BoolToStr(NormalizeString(decomposed) = composed) + ' ' + BoolToStr(NormalizeString(composed, 'NFD') = decomposed) + ' ' + BoolToStr(NormalizeString(decomposed, '') = composed));
PrintLn(NormalizeString('ﬁ²', form) + ' ' + IntToStr(Length(NormalizeString('ﬁ', 'NFKD'))) + ' ' + IntToStr(Length(decomposed.Normalize)));
PrintLn(StripAccents('Crème Brûlée, Ångström') + ' ' + composed.StripAccents);
PrintLn(BoolToStr(StrIsASCII('abc~')) + ' ' + BoolToStr(StrIsASCII('')) + ' ' + BoolToStr(StrIsASCII('abé')) + ' ' + BoolToStr(composed.IsASCII));
PrintLn(_('Hello'));
PrintLn(ByteSizeToStr(0) + ', ' + ByteSizeToStr(1023) + ', ' + ByteSizeToStr(-1023) + ', ' + ByteSizeToStr(1024) + ', ' + ByteSizeToStr(1536));
PrintLn(ByteSizeToStr(1048575) + ', ' + ByteSizeToStr(1048576) + ', ' + ByteSizeToStr(1073741823) + ', ' + ByteSizeToStr(1073741824));
PrintLn(ByteSizeToStr(1099511627775) + ', ' + ByteSizeToStr(1099511627776) + ', ' + ByteSizeToStr(-1099511627776) + ', ' + ByteSizeToStr(Low(Integer)));

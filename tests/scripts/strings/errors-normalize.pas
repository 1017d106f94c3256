var form := 'nfc';
PrintLn(NormalizeString('a', 'NFC'));
PrintLn(NormalizeString('a', form));

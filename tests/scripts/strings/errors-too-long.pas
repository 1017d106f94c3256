var count := High(Integer);
PrintLn(DupeString('ab', 3));
PrintLn(DupeString('ab', count));

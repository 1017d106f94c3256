// Ord of a string is the code point of its first character, a surrogate pair combined;
// Ord of a variant string is its first code unit.
const Folded = Ord('😀!');
var s := '😀';
var v: Variant := s;
PrintLn(Folded);
PrintLn(Ord(s));
PrintLn(Ord(s + 'x'));
PrintLn(Ord(#$D83D));
PrintLn(Ord('A'));
PrintLn(Ord(''));
PrintLn(Ord(v));

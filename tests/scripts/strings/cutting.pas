// Cutting by position and count; indexes count UTF-16 code units from 1.
var s := 'abcdef';
var zero := 0;
PrintLn('[' + Copy('abc', 0, 2) + '|' + Copy('abc', 4, 1) + '|' + Copy('abc', 2, -1) + '|' + Copy('abc', -5, 2) + ']');
PrintLn('[' + Copy(s, 3) + '|' + Copy(s, zero) + '|' + Copy(s, 7) + '|' + Copy(s, 2, High(Integer)) + ']');
PrintLn('[' + LeftStr('abc', 2) + '|' + LeftStr('abc', -1) + '|' + LeftStr('abc', 9) + ']');
PrintLn('[' + RightStr('abc', 5) + '|' + RightStr('abc', 2) + '|' + RightStr('abc', 0) + ']');
PrintLn('[' + MidStr(s, 2, 3) + '|' + SubStr(s, 4) + '|' + SubStr(s, 2, 2) + '|' + SubStr(s, 0) + ']');
PrintLn('[' + SubString('abcdef', 2, 4) + '|' + SubString(s, 0, 3) + '|' + SubString(s, 4, 4) + '|' + SubString(s, 5, 99) + ']');
PrintLn('[' + SubString(s, Low(Integer), High(Integer)) + '|' + SubString(s, 3, Low(Integer)) + ']');
PrintLn('[' + StrDeleteLeft(s, 2) + '|' + StrDeleteLeft(s, -2) + '|' + StrDeleteLeft(s, 6) + ']');
PrintLn('[' + StrDeleteRight(s, 2) + '|' + StrDeleteRight(s, 0) + '|' + StrDeleteRight(s, 60) + ']');
PrintLn('[' + CharAt(s, 1) + '|' + CharAt(s, 6) + '|' + CharAt(s, 7) + '|' + CharAt(s, 0) + ']');
var d := 'abcdef';
Delete(d, 2, 3);
PrintLn(d);
d := 'abcdef';
Delete(d, 5, 100);
PrintLn(d);
d := 'abcdef';
Delete(d, 0, 2);
Delete(d, 7, 1);
Delete(d, 2, 0);
Delete(d, 2, -1);
PrintLn(d);
var t := 'abc';
Insert('XY', t, 2);
PrintLn(t);
Insert('<', t, -3);
Insert('>', t, 100);
PrintLn(t);
Insert('', t, 3);
PrintLn(t);
var u := 'abcdef';
SetLength(u, 3);
PrintLn('[' + u + ']');
SetLength(u, 5);
PrintLn('[' + u + ']');
SetLength(u, -1);
PrintLn('[' + u + ']');
// Method names, and a surrogate pair counting two units.
PrintLn(s.Copy(2, 3) + ' ' + s.Copy(5) + ' ' + s.Left(2) + ' ' + s.Right(2) + ' ' + s.DeleteLeft(4) + ' ' + s.DeleteRight(4));
var smile := 'a' + Chr($1F600) + 'b';
Print(Length(smile)); Print(' '); Print(Copy(smile, 4, 1)); Print(' '); PrintLn(RightStr(smile, 3) = Chr($1F600) + 'b');

// The var parameters also write through a var parameter of a script routine.
procedure Cut(var text: String; var number: Integer);
begin
  Delete(text, 1, 2);
  Insert('<', text, 1);
  SetLength(text, 5);
  TryStrToInt('-12', 10, number);
end;
var w := 'hello';
var k := 0;
Cut(w, k);
PrintLn('[' + w + '] ' + IntToStr(k));

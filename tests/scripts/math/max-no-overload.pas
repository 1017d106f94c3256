// Max has Float and Integer overloads only.
var s := 'a';
PrintLn(Max(s, 'b'));

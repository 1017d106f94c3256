// Array constants: a literal of constants, untyped or typed with bounds of its own.
const Words = ['alpha', 'beta'];
PrintLn(Words[1]);
const Nums: array [1..3] of Integer = [10, 20, 30];
PrintLn(Nums[3] + Length(Nums));
for var w in Words do PrintLn(w);
const Mixed = [1, 2.5];
PrintLn(Mixed[0] + Mixed[1]);

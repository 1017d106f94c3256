// A typed array constant whose value has another length is refused, and reading it afterwards
// reads the declared cells only.
const Nums: array [0..3] of Integer = [10, 20, 30];
PrintLn(Nums[3]);
PrintLn(Length(Nums));

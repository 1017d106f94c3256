// Random is not stateless: it is never evaluated while compiling, so it gives no constant.
const Dice = RandomInt(6);
PrintLn(Dice);

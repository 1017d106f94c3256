PrintLn(Integer(True), ' ', Integer(False), ' ', Integer(42), ' ', Integer(2 > 1));
var v: Variant := '42';
PrintLn(Integer(v) + 1, ' ', Float(v) / 4, ' ', String(v) + 'x', ' ', Boolean(v));
v := 'yes';
PrintLn(Boolean(v), ' ', Boolean(Variant('0')), ' ', Boolean(Variant('')));
PrintLn(Float(2) / 4, ' ', String(12) + '!', ' ', String(1.5), ' ', String(True));
PrintLn(Boolean(0), ' ', Boolean(2), ' ', Boolean(0.0), ' ', Boolean(-0.5));
PrintLn(Variant(3) + 1, ' ', Variant('a') + 'b', ' ', Variant(2.5) * 2);
PrintLn(Integer(), ' [', String(), '] ', Float(), ' ', Boolean(), ' [', Variant(), ']');

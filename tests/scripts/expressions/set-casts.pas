// An integer cast to a set gives the set its first elements as bits, whatever the set's size;
// the other cells are empty.
type TBig = (b0,b1,b2,b3,b4,b5,b6,b7,b8,b9,b10,b11,b12,b13,b14,b15,b16,b17,b18,b19,b20,b21,b22,b23,b24,b25,b26,b27,b28,b29,b30,b31,b32,b33,b34,b35,b36,b37,b38,b39,b40,b41,b42,b43,b44,b45,b46,b47,b48,b49,b50,b51,b52,b53,b54,b55,b56,b57,b58,b59,b60,b61,b62,b63,b64,b65,b66,b67,b68,b69);
type TBigSet = set of TBig;
var s := TBigSet(5);
PrintLn(b0 in s, b2 in s, b69 in s);
Include(s, b69);
PrintLn(b69 in s);
type TSmall = (s0, s1, s2);
type TSmallSet = set of TSmall;
var t := TSmallSet(6);
PrintLn(s1 in t, s0 in t);
PrintLn(Integer(t));

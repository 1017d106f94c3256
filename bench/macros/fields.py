class Rec:
    __slots__ = ('a', 'b')
    def __init__(self):
        self.a = 0
        self.b = 0

class Obj:
    def __init__(self):
        self.a = 0
        self.b = 0

def main():
    r = Rec()
    o = Obj()
    for i in range(1, 10000001):
        r.a = r.a + i
        o.b = o.b + r.a % 7
    print(r.a + o.b)

main()

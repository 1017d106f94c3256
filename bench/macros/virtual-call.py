class Shape:
    def size(self, n):
        return n

class Square(Shape):
    def size(self, n):
        return n + 1

def main():
    s = Square()
    total = 0
    for i in range(1, 10000001):
        total += s.size(i)
    print(total)

main()

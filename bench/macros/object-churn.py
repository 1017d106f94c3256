class Point:
    def __init__(self, x, y):
        self.x = x
        self.y = y

def main():
    total = 0
    for i in range(1, 1000001):
        p = Point(i, 1)
        total += p.x + p.y
    print(total)

main()

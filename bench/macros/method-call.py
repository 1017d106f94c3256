class Counter:
    def __init__(self):
        self.total = 0

    def add(self, n):
        self.total += n

def main():
    c = Counter()
    for i in range(1, 10000001):
        c.add(i)
    print(c.total)

main()

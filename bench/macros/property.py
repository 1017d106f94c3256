class Counter:
    def __init__(self):
        self._value = 0

    @property
    def value(self):
        return self._value

    @value.setter
    def value(self, v):
        self._value = v

def main():
    c = Counter()
    for _ in range(10000000):
        c.value = c.value + 1
    print(c.value)

main()

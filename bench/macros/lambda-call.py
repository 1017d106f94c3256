def main():
    add = lambda a, b: a + b
    total = 0
    for i in range(1, 10000001):
        total = add(total, i)
    print(total)

main()

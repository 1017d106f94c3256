def main():
    a = [0] * 10000000
    for i in range(10000000):
        a[i] = i
    total = 0
    for i in range(10000000):
        total = total + a[i]
    print(total)

main()

def main():
    acc = 0
    for i in range(1, 2001):
        for j in range(1, 2001):
            acc = (acc + i * j) % 1000003
    print(acc)

main()

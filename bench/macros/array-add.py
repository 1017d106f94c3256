def main():
    a = []
    for i in range(1, 10000001):
        a.append(i)
    print(len(a))

main()

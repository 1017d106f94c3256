def add(a, b):
    return a + b

def main():
    total = 0
    for i in range(1, 10000001):
        try:
            total = add(total, i)
        finally:
            total = total - 1
    print(total)

main()

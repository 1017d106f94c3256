def main():
    total = 0
    for i in range(1, 10000001):
        match i & 15:
            case 0: total += 1
            case 1: total += 3
            case 2: total += 5
            case 3: total += 7
            case 4: total += 11
            case 5: total += 13
            case 6: total += 17
            case 7: total += 19
            case 8: total += 23
            case 9: total += 29
            case 10: total += 31
            case 11: total += 37
            case 12: total += 41
            case 13: total += 43
            case 14: total += 47
            case 15: total += 53
    print(total)

main()

# The % operator on 1e6 numbers.
total = 0
for i in range(1, 1000001):
    total += len("%d:%.2f" % (i, i / 3))
print(total)

# Every occurrence of a needle found with str.find through a 10 MB string.
s = "".join("abcdefghij" for _ in range(1000000))
count = 0
at = s.find("hij")
while at >= 0:
    count += 1
    at = s.find("hij", at + 3)
print(count)

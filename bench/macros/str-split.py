# str.split of a 1 MB line into 100k parts, then str.join of the parts.
s = "abcdefghi," * 100000
parts = s.split(",")
print(len(";".join(parts)))

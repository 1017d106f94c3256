# str.replace of a short pattern over a 10 MB string.
s = "".join("abcdefghij" for _ in range(1000000))
r = s.replace("cd", "XYZ")
print(len(r))

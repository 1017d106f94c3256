local a = {}
for i = 1, 10000000 do a[#a + 1] = i end
print(#a)

local a = {}
for i = 1, 10000000 do a[i] = i - 1 end
local sum = 0
for i = 1, 10000000 do sum = sum + a[i] end
print(sum)

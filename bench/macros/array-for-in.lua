local a = {}
for i = 1, 10000000 do a[i] = i - 1 end
local sum = 0
for _, v in ipairs(a) do sum = sum + v end
print(sum)

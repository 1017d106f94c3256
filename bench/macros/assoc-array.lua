local m = {}
for i = 1, 1000000 do m['k' .. i] = i end
local sum = 0
for i = 1, 1000000 do sum = sum + m['k' .. i] end
print(sum)

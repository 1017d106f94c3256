local add = function(a, b) return a + b end
local sum = 0
for i = 1, 10000000 do sum = add(sum, i) end
print(sum)

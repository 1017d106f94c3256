-- string.format of 1e6 numbers.
local total = 0
for i = 1, 1000000 do total = total + #string.format("%d:%.2f", i, i / 3) end
print(total)

local Counter = {}
Counter.__index = Counter
function Counter:getValue() return self.value end
function Counter:setValue(v) self.value = v end
local c = setmetatable({value = 0}, Counter)
for i = 1, 10000000 do c:setValue(c:getValue() + 1) end
print(c:getValue())

local Counter = {}
Counter.__index = Counter
function Counter.add(self, n) self.total = self.total + n end
local c = setmetatable({total = 0}, Counter)
for i = 1, 10000000 do c:add(i) end
print(c.total)

local Shape = {}
Shape.__index = Shape
function Shape.size(self, n) return n end
local Square = setmetatable({}, {__index = Shape})
Square.__index = Square
function Square.size(self, n) return n + 1 end
local s = setmetatable({}, Square)
local sum = 0
for i = 1, 10000000 do sum = sum + s:size(i) end
print(sum)

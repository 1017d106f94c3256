local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
local sum = 0
for i = 1, 1000000 do
  local p = Point.new(i, 1)
  sum = sum + p.x + p.y
end
print(sum)

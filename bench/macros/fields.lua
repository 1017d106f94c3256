local r = {a = 0, b = 0}
local Obj = {}
Obj.__index = Obj
local o = setmetatable({a = 0, b = 0}, Obj)
for i = 1, 10000000 do
  r.a = r.a + i
  o.b = o.b + r.a % 7
end
print(r.a + o.b)

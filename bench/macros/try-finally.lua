-- Lua has no finally: the protected call goes through pcall and the cleanup runs after it.
local function add(a, b) return a + b end
local sum = 0
for i = 1, 10000000 do
  local ok, r = pcall(add, sum, i)
  sum = r
  sum = sum - 1
end
print(sum)

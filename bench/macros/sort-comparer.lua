local a = {}
local seed = 12345
for i = 1, 1000000 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  a[i] = seed
end
table.sort(a, function(x, y) return x - y < 0 end)
print(a[1] + a[500001] + a[1000000])

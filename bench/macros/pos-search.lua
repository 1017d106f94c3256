-- Every occurrence of a needle found with string.find through a 10 MB string.
local parts = {}
for i = 1, 1000000 do parts[i] = "abcdefghij" end
local s = table.concat(parts)
local count, at = 0, s:find("hij", 1, true)
while at do
  count = count + 1
  at = s:find("hij", at + 3, true)
end
print(count)

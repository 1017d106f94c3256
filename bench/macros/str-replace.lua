-- gsub of a short pattern over a 10 MB string.
local parts = {}
for i = 1, 1000000 do parts[i] = "abcdefghij" end
local s = table.concat(parts)
local r = s:gsub("cd", "XYZ")
print(#r)

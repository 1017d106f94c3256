-- Splitting a 1 MB line into 100k parts, then joining them.
local pieces = {}
for i = 1, 100000 do pieces[i] = "abcdefghi," end
local s = table.concat(pieces)
local parts = {}
for part in (s .. ","):gmatch("([^,]*),") do parts[#parts + 1] = part end
print(#table.concat(parts, ";"))

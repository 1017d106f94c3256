-- Lua has no case: an if-elseif chain, as a Lua programmer writes it.
local sum = 0
for i = 1, 10000000 do
  local k = i & 15
  if k == 0 then sum = sum + 1
  elseif k == 1 then sum = sum + 3
  elseif k == 2 then sum = sum + 5
  elseif k == 3 then sum = sum + 7
  elseif k == 4 then sum = sum + 11
  elseif k == 5 then sum = sum + 13
  elseif k == 6 then sum = sum + 17
  elseif k == 7 then sum = sum + 19
  elseif k == 8 then sum = sum + 23
  elseif k == 9 then sum = sum + 29
  elseif k == 10 then sum = sum + 31
  elseif k == 11 then sum = sum + 37
  elseif k == 12 then sum = sum + 41
  elseif k == 13 then sum = sum + 43
  elseif k == 14 then sum = sum + 47
  elseif k == 15 then sum = sum + 53
  end
end
print(sum)

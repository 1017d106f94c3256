local function fail(n) error({message = "step"}) end
local caught = 0
for i = 1, 100000 do
  local ok, e = pcall(fail, i)
  if not ok and e.message == "step" then caught = caught + 1 end
end
print(caught)

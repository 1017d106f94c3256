local parts = {}
for i = 0, 119999 do
  parts[#parts + 1] = 'Write to user' .. string.char(97 + i % 26) .. '@example.com about the page.'
end
local page = table.concat(parts, '\r\n')
local result = page:gsub('(%w+)@(%w+)%.com', '%2 at %1')
print(#result)

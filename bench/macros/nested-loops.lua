local acc = 0
for i = 1, 2000 do
  for j = 1, 2000 do
    acc = (acc + i * j) % 1000003
  end
end
print(acc)

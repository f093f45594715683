local function deep(n) return deep(n + 1) + 1 end
print(pcall(deep, 0))
local parts = {}
for i = 1, 100000 do parts[#parts + 1] = tostring(i) end
print(#table.concat(parts))
local s = "x"
for i = 1, 20 do s = s .. s end
print(#s)
kel_sleep(50)
print(kel_ms())

local co = coroutine.create(function(a) for i = 1, 3 do a = coroutine.yield(a + i) end return "done" end)
print(coroutine.resume(co, 1))
local wrapped = coroutine.wrap(function() coroutine.yield(1) end)
wrapped()
print(xpcall(function() error("x") end, function(m) return "handled " .. tostring(m) end))
local p = newproxy(true)
getmetatable(p).__gc = function() local s = 0 for i = 1, 100 do s = s + i end end
p = nil
collectgarbage()
print(pcall(unpack, {}, 1, 1e8))
print(pcall(string.rep, "ab", 1e9))
print(string.find(string.rep("a", 30), "(a*)*b"))
print(("hello world"):gsub("o", "0"), ("x"):upper(), table.concat({1, 2, 3}, ","))
local t = {} for i = 1, 1000 do t[i] = (i * 7919) % 1000 end
table.sort(t) table.insert(t, 1, 0) table.remove(t)
print(pcall(loadstring, "return 1"), load(function() return nil end))
print(string.format("%5.2f %q %s", 1 / 3, "q\n", {}))
print(select("#", math.huge, -math.huge, 0 / 0), math.floor(2 ^ 53))

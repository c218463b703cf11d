-- a million calls of a two-parameter function: s := add(s, i)
local function add(a, b) return a + b end
local t = os.clock()
local s, i = 0.0, 0.0
while i < 1000000 do s = add(s, i); i = i + 1 end
print(string.format("%.6f %.0f", os.clock() - t, s))

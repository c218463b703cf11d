-- 100000 appends of one character
local t = os.clock()
local s, i = "", 0.0
while i < 100000 do s = s .. "x"; i = i + 1 end
print(string.format("%.6f %d", os.clock() - t, #s))

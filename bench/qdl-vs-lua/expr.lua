-- s := s + i * 2 + 1 for i = 0 .. 5000000 - 1
local t = os.clock()
local s, i = 0.0, 0.0
while i < 5000000 do s = s + i * 2 + 1; i = i + 1 end
print(string.format("%.6f %.0f", os.clock() - t, s))

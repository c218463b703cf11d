// GDK keys as Windows keys: the virtual key and the PC (set 1) scan code that WM_KEYDOWN carries.
//
// Contract:
// - The navigation keys have their fixed scan codes whatever the keyboard map: Home 71, Up 72, PgUp 73,
//   Left 75, Right 77, End 79, Down 80, PgDn 81, Insert 82, Delete 83, with the extended flag; their
//   keypad forms (with or without Num Lock) have the same scan codes without it, the digit forms the
//   VK_NUMPAD keys. Other keys take the scan code from the X keycode (evdev keycode - 8, which is the
//   set 1 code for the main block), or 0 when it is outside that block.
// - A key without a Windows virtual key maps to vk 0 (the backend drops it).
#pragma once

#include <cstdint>

struct WindowsKey {
    int vk = 0;
    int scan = 0;
    bool extended = false;
};

WindowsKey WindowsKeyOf(unsigned keyval, unsigned hardwareKeycode);

/*
 * Turns a GDK key into the virtual key, scan code and extended flag of a Windows key message,
 * keeping no state between calls. WindowsKeyOf tries the fixed table first and takes its whole
 * answer from there. Other keys get their scan code from the hardware keycode, then their virtual
 * key from the second table or, failing that, from the function-key, letter and digit ranges.
 */
#include "platform/window/KeyMapping.h"

#include <gdk/gdkkeysyms.h>

#include "platform/WinUser.h"

namespace {

struct FixedKey {
    unsigned keyval;
    int vk;
    int scan;
    // Tells apart keys that share a scan code: Home and keypad 7 both carry 71, but only Home sets
    // this.
    bool extended;
};

// Keys whose scan code does not come from the keycode: the navigation block and its keypad forms.
const FixedKey fixedKeys[] = {
    {GDK_KEY_Home, VK_HOME, 71, true},           {GDK_KEY_Up, VK_UP, 72, true},
    {GDK_KEY_Page_Up, VK_PRIOR, 73, true},       {GDK_KEY_Left, VK_LEFT, 75, true},
    {GDK_KEY_Right, VK_RIGHT, 77, true},         {GDK_KEY_End, VK_END, 79, true},
    {GDK_KEY_Down, VK_DOWN, 80, true},           {GDK_KEY_Page_Down, VK_NEXT, 81, true},
    {GDK_KEY_Insert, VK_INSERT, 82, true},       {GDK_KEY_Delete, VK_DELETE, 83, true},
    {GDK_KEY_KP_Home, VK_HOME, 71, false},       {GDK_KEY_KP_Up, VK_UP, 72, false},
    {GDK_KEY_KP_Page_Up, VK_PRIOR, 73, false},   {GDK_KEY_KP_Left, VK_LEFT, 75, false},
    {GDK_KEY_KP_Begin, 0x0C, 76, false}, // VK_CLEAR
    {GDK_KEY_KP_Right, VK_RIGHT, 77, false},     {GDK_KEY_KP_End, VK_END, 79, false},
    {GDK_KEY_KP_Down, VK_DOWN, 80, false},       {GDK_KEY_KP_Page_Down, VK_NEXT, 81, false},
    {GDK_KEY_KP_Insert, VK_INSERT, 82, false},   {GDK_KEY_KP_Delete, VK_DELETE, 83, false},
    {GDK_KEY_KP_7, VK_NUMPAD0 + 7, 71, false},   {GDK_KEY_KP_8, VK_NUMPAD0 + 8, 72, false},
    {GDK_KEY_KP_9, VK_NUMPAD0 + 9, 73, false},   {GDK_KEY_KP_4, VK_NUMPAD0 + 4, 75, false},
    {GDK_KEY_KP_5, VK_NUMPAD0 + 5, 76, false},   {GDK_KEY_KP_6, VK_NUMPAD0 + 6, 77, false},
    {GDK_KEY_KP_1, VK_NUMPAD0 + 1, 79, false},   {GDK_KEY_KP_2, VK_NUMPAD0 + 2, 80, false},
    {GDK_KEY_KP_3, VK_NUMPAD0 + 3, 81, false},   {GDK_KEY_KP_0, VK_NUMPAD0 + 0, 82, false},
    {GDK_KEY_KP_Decimal, VK_DECIMAL, 83, false}, {GDK_KEY_KP_Enter, VK_RETURN, 28, true},
    {GDK_KEY_KP_Divide, VK_DIVIDE, 53, true},    {GDK_KEY_Control_R, VK_CONTROL, 29, true},
    {GDK_KEY_Alt_R, VK_MENU, 56, true},          {GDK_KEY_ISO_Level3_Shift, VK_MENU, 56, true}, // AltGr
};

// Keys whose virtual key is not their character.
struct NamedKey {
    unsigned keyval;
    int vk;
};
const NamedKey namedKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK},       {GDK_KEY_Tab, VK_TAB},       {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},        {GDK_KEY_Shift_L, VK_SHIFT}, {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},    {GDK_KEY_Alt_L, VK_MENU},    {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},    {GDK_KEY_Escape, VK_ESCAPE}, {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY}, {GDK_KEY_KP_Add, VK_ADD},    {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},
};

} // namespace

WindowsKey WindowsKeyOf(unsigned keyval, unsigned hardwareKeycode) {
    // Must come before the keycode arithmetic: Home arrives from an evdev keyboard as keycode 110,
    // which would give 102 and so scan code 0 below instead of 71.
    for (const FixedKey& k : fixedKeys)
        if (k.keyval == keyval)
            return {k.vk, k.scan, k.extended};
    WindowsKey key;
    // X keycodes lie 8 above evdev's: the A key arrives as 38 and gives 30. Results outside 1 to
    // 88 become 0, since evdev and set 1 agree only in that block.
    int evdev = int(hardwareKeycode) - 8;
    key.scan = evdev >= 1 && evdev <= 88 ? evdev : 0;
    for (const NamedKey& k : namedKeys)
        if (k.keyval == keyval) {
            key.vk = k.vk;
            return key;
        }
    // The twelve keyvals are consecutive, as are the virtual keys, so F5 becomes VK_F1 + 4.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) {
        key.vk = VK_F1 + int(keyval - GDK_KEY_F1);
    } else if (keyval >= 'a' && keyval <= 'z') {
        // Letters have one virtual key for both cases, the capital's code: 'a' (97) gives 65, and
        // Shift is left to its own key message.
        key.vk = int(keyval - 'a' + 'A');
    } else if ((keyval >= 'A' && keyval <= 'Z') || (keyval >= '0' && keyval <= '9')) {
        key.vk = int(keyval);
    } else {
        // Shifted digits and punctuation: the key's unshifted meaning is not known here; the scan
        // code still tells which key it was.
        key.vk = 0;
    }
    return key;
}

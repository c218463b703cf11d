// The program's compiled-in resources and command ids, made from the lists beside this header:
// OrvexCommands.def (commands, their busy policy, private messages), OrvexStrings.def, OrvexMenus.def
// (menus, accelerator tables), OrvexDialogs.def (dialog templates, controls, icons) and OrvexToolbar.def.
//
// Contract:
// - The enums name every id once: commands cmd<Name> (WM_COMMAND ids, with cmd<Name>First and
//   cmd<Name>Last for a range), private messages msg<Name>, strings str<Name>, resources res<Name>
//   (menus, accelerator tables, dialogs, icons) and controls ctl<Dialog><Name>.
// - CommandWhenBusy answers what becomes of a command while a layout or a print polls messages
//   (core/BusyScope.h): Run, Refuse, or Defer until the run ends (RunWhenIdle). An id not listed runs.
//   RunCommandWhenAllowed carries that out for the work of a command.
// - OrvexToolbar gives the view's toolbar buttons, left to right.
// - OrvexResources is the table of every string, dialog, control, menu item, accelerator and icon, static
//   data; RegisterOrvexResources hands it to the platform layer (platform/WinResource.h), false with the
//   platform's reason in `problem` when it is refused. The program registers it at start-up.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/WinResource.h"
#include "platform/WinUser.h"

enum TOVXCommand : UINT {
#define ORVEX_COMMAND(name, id, busy) cmd##name = id,
#define ORVEX_COMMAND_RANGE(name, first, last, busy) cmd##name##First = first, cmd##name##Last = last,
#include "app/ui/OrvexCommands.def"
};

enum TOVXMessage : UINT {
#define ORVEX_MESSAGE(name, id) msg##name = id,
#include "app/ui/OrvexCommands.def"
};

enum TOVXString : UINT {
#define ORVEX_STRING(name, id, text) str##name = id,
#include "app/ui/OrvexStrings.def"
};

enum TOVXResourceId : WORD {
#define ORVEX_MENU(name, id) res##name = id,
#define ORVEX_ACCELERATORS(name, id) res##name = id,
#include "app/ui/OrvexMenus.def"
#define ORVEX_DIALOG(name, id, caption, x, y, cx, cy, style) res##name = id,
#define ORVEX_ICON(name, id, theme) res##name = id,
#include "app/ui/OrvexDialogs.def"
};

enum TOVXControl : int {
#define ORVEX_CONTROL(dialog, name, id, kind, text, x, y, cx, cy, style) ctl##dialog##name = id,
#include "app/ui/OrvexDialogs.def"
};

enum class TOVXBusy {
    Run,    // frees nothing a run uses
    Refuse, // would free or replace the document, its pages or its methods
    Defer,  // runs when the run ends
};
TOVXBusy CommandWhenBusy(UINT command);
// Runs a command's work now, or, while a run polls messages, as CommandWhenBusy says: not at all
// (Refuse) or when the run ends (Defer).
void RunCommandWhenAllowed(UINT command, std::function<void()> work);

struct TOVXToolbarButton {
    TOVXCommand command;
    TOVXString tooltip;
    bool newGroup; // starts a new group, 20 pixels further on
};
std::span<const TOVXToolbarButton> OrvexToolbar();

const ResourceTable& OrvexResources();
bool RegisterOrvexResources(std::string* problem = nullptr);

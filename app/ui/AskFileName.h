// AskFileName: the open and save dialogs of the program's own files (reports, tree scripts, PDF files):
// the system's file dialog over the current directory, titled with string 110, explorer style, with a
// name buffer of MaxPath characters.
//
// Contract: filter is the dialog's list of pairs ("PDF Files\0*.pdf\0All Files\0*.*\0"), defaultExtension
// (without the dot, or null) is added to a name chosen without one. An open dialog accepts existing files
// only. True with the chosen path in *name; false, *name unchanged, when the user cancelled or no dialog
// can be shown.
#pragma once

#include "core/TStr.h"
#include "platform/WinUser.h"

enum class TFileDialog { Open, Save };

constexpr int AskFileNameMaxPath = 260;

bool AskFileName(HWND owner, TFileDialog kind, const char* filter, const char* defaultExtension, TStr* name);

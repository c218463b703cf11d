// AskSaveFileName: the save dialog of the program's own files (tree scripts, PDF files): the system's
// save-file dialog over the current directory, titled with string 110, explorer style.
//
// Contract: filter is the dialog's list of pairs ("PDF Files\0*.pdf\0All Files\0*.*\0"), defaultExtension
// (without the dot, or null) is added to a name chosen without one. True with the chosen path in *name
// (at most MaxPath - 1 bytes); false, *name unchanged, when the user cancelled or no dialog can be shown.
#pragma once

#include "core/TStr.h"
#include "platform/WinUser.h"

constexpr int AskSaveFileNameMaxPath = 260;

bool AskSaveFileName(HWND owner, const char* filter, const char* defaultExtension, TStr* name);

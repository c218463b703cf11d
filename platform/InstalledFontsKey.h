// The registry's list of installed fonts, answered by fontconfig.
//
// Contract:
// - MountInstalledFontKeys mounts two read-only keys (platform/RegistryProvider.h) unless something is
//   mounted there already (a test's own list): InstalledFontsKeyPath, with one REG_SZ value per TrueType
//   file fontconfig lists, named "<full name> (TrueType)" (other outline formats end in " (OpenType)",
//   which the TrueType readers skip) and holding the file's absolute path; and WindowsVersionKeyPath
//   with "SystemRoot", the folder that relative font names are taken from (/usr/share, whose fonts/
//   folder holds the system's fonts). Collections (.ttc) and faces past the first of a file are left out.
// - The list is taken from fontconfig each time the key is opened; values are in the order of the paths.
#pragma once

extern const char* const WindowsVersionKeyPath;
extern const char* const InstalledFontsKeyPath;

void MountInstalledFontKeys();

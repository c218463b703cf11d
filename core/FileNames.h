// Splitting file names into folder, name and extension.
//
// Contract:
// - Both '\\' and '/' separate path parts, so Windows-style names from reports and Linux paths split
//   alike; ':' is an ordinary character (there are no drive letters here).
// - Every function takes the path as a text and fills a TStr; out may be the very string whose text is
//   passed as path. A null path reads as "". None of them fails.
#pragma once

#include "core/TStr.h"

bool IsPathSeparator(char c);

// The extension with its dot: the last '.' of the last path part, to the end. None (the null string)
// when the last part has no '.'.
void FileExtension(TStr& out, const char* path);
// The last path part (the whole path without separators); without keepExtension, minus the part from
// its last '.' on.
void FileName(TStr& out, const char* path, bool keepExtension);
// Everything up to and including the last separator; "" when there is none.
void FileDirectory(TStr& out, const char* path);
// Replaces the extension of the last path part (appending one when there is none) by extension; a leading
// '.' of extension is skipped. With nameOnly, the folder is dropped first.
void ChangeFileExt(TStr& path, const char* extension, bool nameOnly);

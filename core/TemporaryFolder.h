// TemporaryFolder: where temporary files are made.
//
// Contract: $TMPDIR when set and not empty, then TEMP, then TMP, else "/tmp"; read at each call, so a
// caller (or a test) that changes the environment is followed. Files are made there with mkstemp by the
// caller, which removes them on every path.
#pragma once

#include <string>

std::string TemporaryFolder();

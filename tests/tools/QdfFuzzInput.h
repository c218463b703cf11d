// Opening arbitrary bytes as a report, as the fuzz targets and their regression tests do.
//
// Contract: both functions write the bytes to the process's scratch file (FuzzScratchPath,
// tests/support/FuzzTarget.h) and work on it; the current directory (which the node streamer changes) is
// put back. A damaged file must fail with an exception
// of the program's two families: they then return false with its printed text in *error. Anything else
// (a crash, a sanitizer report, another exception) is a fault of the program and is not caught.
// - LoadQdfBytes opens the file with TNodeStreamer, loads the root and every node of the tree
//   (TNodeArray::Get). The walk stops after maxNodes nodes (a damaged file can name one record from many
//   child entries) and then returns true.
// - DumpQdfBytes dumps the file (qdfdump's DumpQdf) into *text, which must then make a file again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

bool LoadQdfBytes(const uint8_t* data, size_t size, std::string* error, int maxNodes = 2000);
bool DumpQdfBytes(const uint8_t* data, size_t size, std::string* text, std::string* error,
                  int maxNodes = 2000);

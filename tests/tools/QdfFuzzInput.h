// Opening arbitrary bytes as a report, as the fuzz target and its regression tests do.
//
// Contract: LoadQdfBytes writes the bytes to a temporary file, opens it with TNodeStreamer, loads the
// root and every node of the tree (TNodeArray::Get), and removes the file. A damaged file must fail
// with an exception of the program's two families: LoadQdfBytes then returns false with its printed
// text in *error. Anything else (a crash, a sanitizer report, another exception) is a fault of the
// program and is not caught. The walk stops after maxNodes nodes (a damaged file can name one record
// from many child entries) and then returns true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

bool LoadQdfBytes(const uint8_t* data, size_t size, std::string* error, int maxNodes = 2000);

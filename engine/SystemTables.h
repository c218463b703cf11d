// The built-in methods of the report language: the description list and the table builder.
//
// Contract:
// - BuildSystemTables fills SystemCodeTables[0] (node code, 105 methods) and [4] (port code, 107) from
//   engine/SystemMethods.def, in its order, which is part of the file format. Each method is a separate
//   TSystemCode in each table it belongs to: its name, its handler, the return variable set to the result
//   kind, and one by-value or by-reference TVarParameter (name "") per parameter, the last parameter
//   first. It runs once per process: it does nothing when SystemTablesBuilt is set, and sets it when
//   done; when it fails half-way it empties both tables again, so a later call starts clean.
// - InstallSystemTableBuilder makes BuildSystemTables the builder that the first TNodeClassTable of the
//   process runs (qdl/TSystemCode.h). The node streamer calls it before it makes a class table; start-up
//   and tests may call it too. Calling it again changes nothing.
// - The tables and their methods live until the process ends.
#pragma once

#include <cstdint>

#include "qdl/TSystemCode.h"

enum : int32_t {
    SYS_BOTH = 0,      // in table 0 and table 4
    SYS_NODE_ONLY = 1, // table 0 only
    SYS_PORT_ONLY = 2, // table 4 only
};

constexpr int32_t kNodeSystemTable = 0;
constexpr int32_t kPortSystemTable = 4;
constexpr int32_t kNodeSystemMethodCount = 105;
constexpr int32_t kPortSystemMethodCount = 107;

// One line of engine/SystemMethods.def.
struct TSysMethodEntry {
    TSysHandler handler;
    const char* name;
    int32_t tables;     // SYS_BOTH, SYS_NODE_ONLY, SYS_PORT_ONLY
    char result;        // kind letter, '-' for none
    const char* params; // kind letters in call order, '&' after a by-reference one
};

// The whole list in stored order; count receives its length.
const TSysMethodEntry* SystemMethodList(int32_t& count);

void BuildSystemTables();
void InstallSystemTableBuilder();

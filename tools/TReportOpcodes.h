// TReportOpcodes: the assembly opcodes of the text form, generated from qdl/Instructions.def.
//
// Contract:
// - One entry per instruction class of the list, in list order: the opcode is the class name without
//   its "TI" prefix ("NumAdd" for TINumAdd; "Instruction" for the root TInstruction), matched exactly.
// - The operand shape of an entry follows from its place in the class tree (its bases), so a class
//   added to the list gets the operands of its family without any edit here.
// - The table is built on first use and never changes.
#pragma once

#include <string>
#include <vector>

#include "tools/TReportSource.h"

struct TReportOpcode {
    const char* className; // "TINumAdd"
    const char* baseName;  // "TIBinaryOperator"
    const char* text;      // the default name of a new instruction (null for the base classes)
    bool isAbstract;       // registered but never created: cannot be written
    std::string opcode;    // "NumAdd"
    TSrcShape shape;
};

class TReportOpcodes {
public:
    static const std::vector<TReportOpcode>& All();
    // The entry index of an opcode or of a class name, -1 when none.
    static int Find(const std::string& opcode);
    static int FindClass(const char* className);
    // Whether class `name` is ancestor or equals it, following the bases of the list.
    static bool DerivesFrom(const char* className, const char* ancestor);
};

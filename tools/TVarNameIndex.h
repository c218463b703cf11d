// TVarNameIndex: the first list position of every variable name in the tables that the report author
// names variables in, so that naming a variable costs one lookup instead of a scan of its table (a class
// of 8,000 variables made dumping and building quadratic in its size for every node). It also answers
// which variable names a class's stack slot the way the builder finds it back.
//
// Contract:
// - Find(t, name) is t.FindIndex(name): the first position whose name equals name, or -1.
// - SlotVariable(c, slot) is the first position i of c's variables whose variable takes a stack index,
//   has index slot and a non-empty name that finds i again; -1 when none does.
// - Tables may grow between calls (new items are indexed when next asked); items must not be removed,
//   renamed or re-indexed while the index is in use, and a table must outlive its use here. A table
//   that has shrunk (cleared and refilled) is indexed anew.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

class TNodeClass;
class TVarTable;

class TVarNameIndex {
public:
    int32_t Find(const TVarTable& t, const char* name);
    int32_t SlotVariable(const TNodeClass& c, int32_t slot);

private:
    struct Names {
        int32_t indexed = 0;
        std::unordered_map<std::string, int32_t> first;
    };
    struct Slots {
        int32_t indexed = -1; // the variable count when the slots were last gathered
        std::unordered_map<int32_t, int32_t> first;
    };
    Names& Indexed(const TVarTable& t);

    std::unordered_map<const TVarTable*, Names> names_;
    std::unordered_map<const TNodeClass*, Slots> slots_;
};

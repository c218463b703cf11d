// QdlRecords: the stored bytes of QDL records built field by field (value, value-handle, class-table and
// node records, and a class whose methods run), for the QDL and engine tests and the fuzz seeds. Every
// field of the class table and of a node record can be changed by one knob, so malformed cases are one
// line each.
//
// Contract: qdl level (links orvex_qdl, no GoogleTest). Everything is built with LeRecord, never with the
// writers under test; class ids are those the registry gives the classes.
#pragma once

#include <cstdint>
#include <vector>

#include "qdl/TEnum.h"
#include "tests/support/LeRecord.h"

class TRttisClass;

namespace qdltest {

// The shared record builder: little-endian fields, TStr form, record heads, class ids.
using Rec = LeRecord;

// Value records (int32 kind + payload).
std::vector<uint8_t> NumValue(double x);
std::vector<uint8_t> StrValue(const char* s);
// Value-handle records.
std::vector<uint8_t> HandleUndefined();                              // mode 0
std::vector<uint8_t> HandleOwned(const std::vector<uint8_t>& value); // mode 1 + value
std::vector<uint8_t> HandleReferenced();                             // mode 2

// A tagged parameter-like variable record (TVarReturn, TVarParameter, TVarNOfParm): class id, head, index,
// type, storage VARIABLE, visibility Local, passing mode ByValue.
std::vector<uint8_t> ParamLikeBytes(const TRttisClass& entry, const char* name, int32_t index,
                                    BasicType type);

// The class table used by the tree tests. Class 0 "Root": variables title (String, index 0, "Report")
// and n (Numeric, 2.5); ports "body" (default and allowed class 1) and "foot" (no default, allows
// class 1); one method "M" named by its vtable;
// one system vtable entry. Class 1 "Child": an imported variable title bound to position 0 of either
// parent; port "sub" accepting Child; allowed parents [Root, Child]. Each knob changes one stored field.
struct TableKnobs {
    uint32_t classCount = 2;         // stored class count
    uint32_t rootVarCount = 2;       // stored count of Root's variables
    uint32_t rootVarClassId = 0;     // class id of Root's first variable (0: TVarVariable's)
    int32_t rootVarIndex = 1;        // index of Root's variable n
    int32_t rootSlots = 2;           // slot count of Root's variable table
    int32_t localsSlots = 0;         // slot count of M's locals
    int32_t localsFirst = 0;         // first index of M's locals
    uint32_t instructionClassId = 0; // 0: M has no instructions; else one record with this class id
    int32_t methodLink = 0;          // link of Root's vtable entry
    int32_t sysTable = 0;            // Root's system vtable entry
    int32_t sysIndex = 0;
    int32_t portDefault = 1;    // default class of port "body"
    int32_t portAllowed = 1;    // allowed class of port "body"
    int32_t childParent0 = 0;   // Child's first allowed parent
    int32_t bindingForRoot = 0; // Child's binding under a Root parent
    int32_t topClass = 0;
};
std::vector<uint8_t> ClassTableBytes(const TableKnobs& k = {});

// A class table of one class "Counter" (class variable s: String "") with two methods:
//   Count(n) -> Numeric: i := 0; while i < n: i := i + 1; s := s + "ab"; RETURN.VALUE := i + SysC(5);
//                        Nothing()
//   Nothing(), which only returns.
// Its system vtable entry 0 names SysC (table 0, index 2) of the test system tables
// (tests/qdl/TestSystemTables.h). The code uses every family of instructions: pushes, assignments,
// arithmetic, comparison, jumps, user and system calls, return.
std::vector<uint8_t> CounterTableBytes();

struct ChildEntry {
    uint32_t block;
    int32_t port;
    uint8_t flags;
};

// A node record; the defaults make a Root node with its two variables and two pass counters.
struct NodeRec {
    int32_t indexInParent = -1;
    int32_t parentSlot = -1;
    int32_t classIndex = 0;
    std::vector<ChildEntry> children;
    std::vector<std::vector<uint8_t>> handles = {HandleOwned(StrValue("Report")), HandleOwned(NumValue(2.5))};
    int32_t uniqueId = 1;
    std::vector<int32_t> pass = {0, 0};
    int64_t childCount = -1; // stored counts when >= 0, else the list sizes
    int64_t handleCount = -1;
    int64_t passCount = -1;
};
std::vector<uint8_t> NodeBytes(const NodeRec& n);
// A Child node under a Root (parent slot 0): an undefined entry for its imported variable.
NodeRec ChildRec(int32_t uniqueId);
// The same for a Child under a Child (parent slot 1).
NodeRec GrandChildRec(int32_t uniqueId);

} // namespace qdltest

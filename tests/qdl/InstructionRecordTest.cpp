// The instruction set as stored: registration from the one list, default texts, every record form read
// back field by field with the exact bytes consumed, abstract records refused, cloning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "QdlTestSupport.h"
#include "core/TMemoryStream.h"
#include "qdl/QdlInstructions.h"
#include "qdl/TCode.h"
#include "qdl/TExQdl.h"

using qdltest::Rec;

namespace {

// One entry of the instruction list as plain data, so that tests can loop over it. A null text has
// two meanings that creatable tells apart: an abstract class has no default text at all, while a
// creatable class with null text starts with the null name.
struct ListedClass {
    const char* name;
    const char* base; // null for the root
    bool creatable;
    const char* text; // default text (creatable classes only; may be null)
};

// Built from the list itself, so the tests walk exactly what the registration walks.
const std::vector<ListedClass>& Listed() {
    // Including the list under these three macros turns each entry into one initialiser of this
    // vector, in list order. Class and Base are stringized, while Text is passed through as it
    // stands, so an entry can give either a literal or nullptr. The static local is built on the
    // first call and shared by later ones.
    static const std::vector<ListedClass> list = {
#define QDL_ROOT(Class) {#Class, nullptr, false, nullptr},
#define QDL_ABSTRACT(Class, Base) {#Class, #Base, false, nullptr},
#define QDL_CLASS(Class, Base, Text) {#Class, #Base, true, Text},
#include "qdl/Instructions.def"
    };
    return list;
}

// Passing the root class's entry as the expected type lets this accept a record of whichever
// instruction class the leading id names. The stream is left where the reader stopped, which is
// what callers measure with Position().
std::unique_ptr<TInstruction> ReadOne(TMemoryIStream& in) {
    return ReadObjectAs<TInstruction>(TInstruction::RttisEntry(), in);
}

// Returns the whole record, class id included, so callers compare it with bytes that start with
// Rec().id(...). Store reports success as 0; a failure is recorded, but the bytes written so far
// are still returned and show up in the caller's comparison.
std::vector<uint8_t> Saved(const TInstruction& i) {
    TMemoryOStream out;
    EXPECT_EQ(i.Store(out), 0);
    return out.Bytes();
}

// The name must be that of a registered class, because the result is dereferenced after the check.
// The reference is to the registry's own entry, so callers can test for the same class by
// comparing addresses.
const TRttisClass& Entry(const char* name) {
    const TRttisClass* e = TRttisRegistry::Default().FindByName(name);
    EXPECT_NE(e, nullptr) << name;
    return *e;
}

} // namespace

TEST(InstructionRegistry, EveryListedClassIsRegisteredUnderItsBase) {
    const auto& list = Listed();
    // Pins the length of the list: adding or removing an instruction class means changing this
    // number, the row table in the next test and, for an abstract class, the count at the end.
    ASSERT_EQ(list.size(), 56u);
    int abstract = 0;
    for (const ListedClass& c : list) {
        const TRttisClass* e = TRttisRegistry::Default().FindByName(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        if (c.base) {
            // ASSERT rather than EXPECT, because the next line dereferences the parent.
            ASSERT_NE(e->Parent(), nullptr) << c.name;
            EXPECT_STREQ(e->Parent()->Name(), c.base) << c.name;
        } else {
            EXPECT_EQ(e->Parent(), nullptr);
        }
        EXPECT_TRUE(e->IsA(TInstruction::RttisEntry())) << c.name;
        // New() gives a null pointer for an abstract class. Holding the result in a unique_ptr at
        // once means that the continue below and a failing ASSERT both release whatever was made.
        std::unique_ptr<TRttisObject> made(e->New());
        if (!c.creatable) {
            ++abstract;
            EXPECT_EQ(made, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.name;
        auto* instruction = dynamic_cast<TInstruction*>(made.get());
        ASSERT_NE(instruction, nullptr) << c.name;
        // Compares addresses: the object must report the very entry that created it. A class that
        // merely inherited its base's GetRttisClass would pass the cast above but fail here.
        EXPECT_EQ(&instruction->GetRttisClass(), e) << c.name;
        // The new instruction bears its class's text; the bases without one have the null name.
        if (c.text)
            EXPECT_STREQ(instruction->Name(), c.text) << c.name;
        else
            EXPECT_TRUE(instruction->name.IsNull()) << c.name;
        // A new instruction carries -1 in both halves of its tag until a record or a caller sets
        // them.
        EXPECT_EQ(instruction->tag.first, -1);
        EXPECT_EQ(instruction->tag.second, -1);
        // Clone keeps the class and the name.
        std::unique_ptr<TInstruction> copy(instruction->Clone());
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(&copy->GetRttisClass(), e);
        EXPECT_EQ(copy->name, instruction->name);
    }
    // The five are TInstruction, TIDataTransfer, TINearControlTransfer, TIJCond and TIOperator,
    // which leaves 51 classes that went through the creation and cloning checks.
    EXPECT_EQ(abstract, 5);
}

// The instruction set as the report files and the trace know it, written out independently of the list:
// class, base, default text (null: the null name; "-": abstract) and how many int32 follow the head.
TEST(InstructionRegistry, EveryClassWithItsBaseTextAndRecordWidth) {
    // The count in ints includes inherited fields: TIPushLocal has the 1 of TIPushVar, and
    // TIPortUserCall has 3, the function index and argument count of TIFarControlTransfer plus a
    // port index. Because these rows are separate from the list, a slip in the list shows up as a
    // mismatch instead of being repeated in the expectation.
    const struct Row {
        const char* name;
        const char* base;
        const char* text;
        int ints; // int32 fields after the head (-1: TIPushImmediate's mode byte and value)
    } rows[] = {
        {"TInstruction", nullptr, "-", 0},
        {"TIDataTransfer", "TInstruction", "-", 0},
        {"TIPush", "TIDataTransfer", nullptr, 0},
        {"TIPushVar", "TIPush", nullptr, 1},
        {"TIPushLocal", "TIPushVar", "PUSH LOCAL", 1},
        {"TIPushObject", "TIPushVar", "PUSH GLOBAL", 1},
        {"TIPushImmediate", "TIPush", "PUSH IMMEDIATE", -1},
        {"TIPop", "TIDataTransfer", "POP N", 1},
        {"TINearControlTransfer", "TInstruction", "-", 0},
        {"TIJump", "TINearControlTransfer", "JUMP", 1},
        {"TIJCond", "TINearControlTransfer", "-", 0},
        {"TIJZero", "TIJCond", "JUMP-IF-ZERO", 1},
        {"TIJNotZero", "TIJCond", "JUMP-IF-NOT-ZERO", 1},
        {"TIOperator", "TInstruction", "-", 0},
        {"TIUnaryOperator", "TIOperator", nullptr, 0},
        {"TIBinaryOperator", "TIOperator", nullptr, 0},
        {"TIBinaryGenericOperator", "TIBinaryOperator", nullptr, 0},
        {"TIFarControlTransfer", "TInstruction", nullptr, 2},
        {"TIUserCall", "TIFarControlTransfer", "CALL [USER]", 2},
        {"TIPortUserCall", "TIUserCall", "CALL [USER PORT]", 3},
        {"TISystemCall", "TIFarControlTransfer", "CALL [SYSTEM]", 2},
        {"TIPortSystemCall", "TISystemCall", "CALL [SYSTEM PORT]", 3},
        {"TIReturn", "TInstruction", "RETURN", 0},
        {"TINumCompl", "TIUnaryOperator", "[UNARY - (NUMERIC)]", 0},
        {"TIPointCompl", "TIUnaryOperator", "[UNARY - (POINT)]", 0},
        {"TILogCompl", "TIUnaryOperator", "[NOT]", 0},
        {"TIRef2Value", "TIUnaryOperator", "[REF2VALUE]", 0},
        {"TINumAdd", "TIBinaryOperator", "[+ (NUMERIC)]", 0},
        {"TINumSub", "TIBinaryOperator", "[- (NUMERIC)]", 0},
        {"TINumMul", "TIBinaryOperator", "[* (NUMERIC)]", 0},
        {"TINumDiv", "TIBinaryOperator", "[/ (NUMERIC)]", 0},
        {"TINumAssign", "TIBinaryOperator", "[:= (NUMERIC)]", 0},
        {"TIStrAdd", "TIBinaryOperator", "[+ (STRING)]", 0},
        {"TIStrAssign", "TIBinaryOperator", "[:= (NUMERIC)]", 0}, // shares the numeric assignment's text
        {"TIPointAdd", "TIBinaryOperator", "[+ (POINT)]", 0},
        {"TIPointSub", "TIBinaryOperator", "[- (POINT)]", 0},
        {"TIPointAssign", "TIBinaryOperator", "[:= (POINT)]", 0},
        {"TIGenericAssign", "TIBinaryGenericOperator", "[:= (GENERIC)]", 0},
        {"TINumLT", "TIBinaryOperator", "[< (NUMERIC)]", 0},
        {"TINumLE", "TIBinaryOperator", "[<= (NUMERIC)]", 0},
        {"TINumGT", "TIBinaryOperator", "[> (NUMERIC)]", 0},
        {"TINumGE", "TIBinaryOperator", "[>= (NUMERIC)]", 0},
        {"TINumNE", "TIBinaryOperator", "[<> (NUMERIC)]", 0},
        {"TINumEQ", "TIBinaryOperator", "[== (NUMERIC)]", 0},
        {"TIStrLT", "TIBinaryOperator", "[< (STRING)]", 0},
        {"TIStrLE", "TIBinaryOperator", "[<= (STRING)]", 0},
        {"TIStrGT", "TIBinaryOperator", "[> (STRING)]", 0},
        {"TIStrGE", "TIBinaryOperator", "[>= (STRING)]", 0},
        {"TIStrNE", "TIBinaryOperator", "[<> (STRING)]", 0},
        {"TIStrEQ", "TIBinaryOperator", "[== (STRING)]", 0},
        {"TIPointNE", "TIBinaryOperator", "[<> (POINT)]", 0},
        {"TIPointEQ", "TIBinaryOperator", "[== (POINT)]", 0},
        {"TIGenericNE", "TIBinaryGenericOperator", "[<> (GENERIC)]", 0},
        {"TIGenericEQ", "TIBinaryGenericOperator", "[== (GENERIC)]", 0},
        {"TILogAdd", "TIBinaryOperator", "[OR]", 0},
        {"TILogMul", "TIBinaryOperator", "[AND]", 0},
    };
    ASSERT_EQ(std::size(rows), 56u);
    // Both sizes have to agree before the loop, which uses one index for both tables.
    ASSERT_EQ(Listed().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(Listed()[i].name, r.name); // the list keeps this order
        const TRttisClass& e = Entry(r.name);
        // EXPECT_STREQ counts two null pointers as equal and a null against a string as different,
        // so the root needs no branch of its own.
        EXPECT_STREQ(e.Parent() ? e.Parent()->Name() : nullptr, r.base);
        std::unique_ptr<TRttisObject> made(e.New());
        // The null test comes first because strcmp must not be given a null pointer. A null text
        // here means a creatable class with the null name, not an abstract one.
        if (r.text && std::strcmp(r.text, "-") == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        auto* instruction = dynamic_cast<TInstruction*>(made.get());
        ASSERT_NE(instruction, nullptr);
        if (r.text)
            EXPECT_STREQ(instruction->Name(), r.text);
        else
            EXPECT_TRUE(instruction->name.IsNull());
        if (r.ints < 0)
            continue; // the immediate's forms have their own table below
        // A record with that many int32 after the head reads whole and stops there.
        Rec rec;
        // The stored name T differs from every default text in the rows, so the record comes back
        // unchanged only if the stored name replaces the default.
        rec.id(e).head("T");
        // Fields are numbered from 1, and distinct values make a dropped or exchanged field
        // visible in the saved bytes. A port call stores 1, 2 and 3, while RETURN adds nothing
        // after its head.
        for (int k = 0; k < r.ints; ++k)
            rec.i32(k + 1);
        // This extra byte stands for whatever follows in a file. For TIJump the bytes are the id,
        // the head, the int32 1 and 0xEE, and reading must stop just before 0xEE; a reader that
        // takes too little stops short of size - 1.
        rec.u8(0xEE);
        TMemoryIStream in(rec.bytes);
        std::unique_ptr<TInstruction> read = ReadOne(in);
        EXPECT_EQ(in.Position(), rec.bytes.size() - 1);
        // The end iterator is moved back by one to leave the marker byte out of the expected
        // record.
        EXPECT_EQ(Saved(*read), std::vector<uint8_t>(rec.bytes.begin(), rec.bytes.end() - 1));
    }
}

// One row per record form: the record as stored (after the class id), and what must be read from it.
struct RecordCase {
    const char* what;
    const char* className;
    // The class id is left out here and put in front by the test, which looks it up from
    // className.
    std::vector<uint8_t> body; // head and own fields
    // A plain function pointer, so the lambdas in the rows cannot capture anything. Those that
    // look at fields cast by reference, and a wrong class therefore ends in std::bad_cast rather
    // than a null pointer.
    void (*check)(const TInstruction&);
    // Empty means that the record is written back exactly as body. That is unambiguous because a
    // body holds at least a head.
    std::vector<uint8_t> saved = {}; // what Save writes back, when it differs from body
};

// Where a form has several integers they differ from one another, such as 2 and 3 for the user
// call, so fields read in the wrong order fail the check. Negative values among the indexes and
// offsets show that an int32 keeps its sign.
std::vector<RecordCase> RecordCases() {
    std::vector<RecordCase> cases;
    cases.push_back(
        {"push local: int32 variable index", "TIPushLocal", Rec().head("PUSH LOCAL").i32(7).bytes,
         [](const TInstruction& i) { EXPECT_EQ(dynamic_cast<const TIPushLocal&>(i).variableIndex, 7); }});
    cases.push_back(
        {"push global", "TIPushObject", Rec().head("PUSH GLOBAL").i32(-3).bytes,
         [](const TInstruction& i) { EXPECT_EQ(dynamic_cast<const TIPushObject&>(i).variableIndex, -3); }});
    // The null head stores the null name, which is also what this class starts with, as it has no
    // default text.
    cases.push_back(
        {"push var base", "TIPushVar", Rec().head(nullptr).i32(2).bytes,
         [](const TInstruction& i) { EXPECT_EQ(dynamic_cast<const TIPushVar&>(i).variableIndex, 2); }});
    // With no fields to look at, the check is empty and the row relies on the byte count and the
    // write-back comparison.
    cases.push_back({"push base: head only", "TIPush", Rec().head("P").bytes, [](const TInstruction&) {}});
    cases.push_back({"pop: int32 count", "TIPop", Rec().head("POP N").i32(3).bytes,
                     [](const TInstruction& i) { EXPECT_EQ(dynamic_cast<const TIPop&>(i).count, 3); }});
    cases.push_back({"jump: int32 offset", "TIJump", Rec().head("JUMP").i32(-1).bytes,
                     [](const TInstruction& i) { EXPECT_EQ(dynamic_cast<const TIJump&>(i).offset, -1); }});
    cases.push_back({"jump if zero", "TIJZero", Rec().head("JUMP-IF-ZERO").i32(5).bytes,
                     [](const TInstruction& i) { EXPECT_EQ(dynamic_cast<const TIJZero&>(i).offset, 5); }});
    cases.push_back(
        {"jump if not zero", "TIJNotZero", Rec().head("JUMP-IF-NOT-ZERO").i32(-9).bytes,
         [](const TInstruction& i) { EXPECT_EQ(dynamic_cast<const TIJNotZero&>(i).offset, -9); }});
    cases.push_back({"user call: function, argument count", "TIUserCall",
                     Rec().head("CALL [USER]").i32(2).i32(3).bytes, [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIUserCall&>(i);
                         EXPECT_EQ(c.functionIndex, 2);
                         EXPECT_EQ(c.argumentCount, 3);
                     }});
    cases.push_back({"system call", "TISystemCall", Rec().head("CALL [SYSTEM]").i32(4).i32(0).bytes,
                     [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TISystemCall&>(i);
                         EXPECT_EQ(c.functionIndex, 4);
                         EXPECT_EQ(c.argumentCount, 0);
                     }});
    cases.push_back({"far transfer base", "TIFarControlTransfer", Rec().head(nullptr).i32(1).i32(2).bytes,
                     [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIFarControlTransfer&>(i);
                         EXPECT_EQ(c.functionIndex, 1);
                         EXPECT_EQ(c.argumentCount, 2);
                     }});
    cases.push_back({"port user call: three integers", "TIPortUserCall",
                     Rec().head("CALL [USER PORT]").i32(1).i32(2).i32(3).bytes, [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIPortUserCall&>(i);
                         EXPECT_EQ(c.functionIndex, 1);
                         EXPECT_EQ(c.argumentCount, 2);
                         EXPECT_EQ(c.portIndex, 3);
                     }});
    cases.push_back({"port system call: three integers", "TIPortSystemCall",
                     Rec().head("CALL [SYSTEM PORT]").i32(0).i32(1).i32(6).bytes, [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIPortSystemCall&>(i);
                         EXPECT_EQ(c.functionIndex, 0);
                         EXPECT_EQ(c.argumentCount, 1);
                         EXPECT_EQ(c.portIndex, 6);
                     }});
    // One mode byte follows the head, and mode 1 is followed by a value that the handle then owns.
    // 2.5 has an exact binary form, so plain equality is enough.
    cases.push_back({"immediate, mode 1 Numeric", "TIPushImmediate",
                     Rec().head("PUSH IMMEDIATE").u8(1).raw(qdltest::NumValue(2.5)).bytes,
                     [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIPushImmediate&>(i).constant;
                         EXPECT_EQ(c.GetMode(), TValueHandle::Owned);
                         EXPECT_EQ(c.Value()->AsNumeric(), 2.5);
                     }});
    cases.push_back({"immediate, mode 1 String", "TIPushImmediate",
                     Rec().head("PUSH IMMEDIATE").u8(1).raw(qdltest::StrValue("ab")).bytes,
                     [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIPushImmediate&>(i).constant;
                         EXPECT_STREQ(c.Value()->AsText(), "ab");
                     }});
    // Asks IsNull() instead of comparing text, because a null string has to come back as null and
    // not as some string without characters.
    cases.push_back({"immediate, mode 1 null String", "TIPushImmediate",
                     Rec().head("PUSH IMMEDIATE").u8(1).raw(qdltest::StrValue(nullptr)).bytes,
                     [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIPushImmediate&>(i).constant;
                         EXPECT_TRUE(c.Value()->AsString().IsNull());
                     }});
    // Kind 7 takes no bytes beyond the kind itself; if a payload were expected, the marker byte
    // after the record would be touched. The handle still counts as Owned, unlike in the rows
    // below, so mode 1 is kept on writing and the kind alone changes.
    cases.push_back({"immediate, mode 1 kind 7: an empty value", "TIPushImmediate",
                     Rec().head("PUSH IMMEDIATE").u8(1).i32(7).bytes,
                     [](const TInstruction& i) {
                         const auto& c = dynamic_cast<const TIPushImmediate&>(i).constant;
                         EXPECT_EQ(c.GetMode(), TValueHandle::Owned);
                         EXPECT_EQ(c.Kind(), BasicType::NoType);
                     },
                     Rec().head("PUSH IMMEDIATE").u8(1).i32(0).bytes}); // written back as kind 0
    // The mode byte ends these records. For mode 0 the saved bytes equal the body, while for 2 and
    // 9 they differ, which is why saved is given. The check cannot see the mode, as it captures
    // nothing, and it expects the same result for all three.
    for (uint8_t mode : {0, 2, 9}) // every mode but 1 reads as undefined, and is written back as 0
        cases.push_back({"immediate, mode byte only", "TIPushImmediate",
                         Rec().head("PUSH IMMEDIATE").u8(mode).bytes,
                         [](const TInstruction& i) {
                             const auto& c = dynamic_cast<const TIPushImmediate&>(i).constant;
                             EXPECT_EQ(c.GetMode(), TValueHandle::Undefined);
                             EXPECT_EQ(c.Value(), nullptr);
                         },
                         Rec().head("PUSH IMMEDIATE").u8(0).bytes});
    cases.push_back(
        {"return: head only", "TIReturn", Rec().head("RETURN").bytes, [](const TInstruction&) {}});
    cases.push_back(
        {"operator: head only", "TINumAdd", Rec().head("[+ (NUMERIC)]").bytes, [](const TInstruction&) {}});
    cases.push_back({"generic base: head only", "TIBinaryGenericOperator", Rec().head(nullptr).bytes,
                     [](const TInstruction&) {}});
    return cases;
}

TEST(InstructionRecord, EveryFormReadsItsFieldsAndNothingMore) {
    for (const RecordCase& c : RecordCases()) {
        SCOPED_TRACE(c.what);
        const TRttisClass& entry = Entry(c.className);
        // The marker is a single byte, too short for another int32, so a reader that wants one
        // field too many runs into the end of the stream instead of passing quietly.
        std::vector<uint8_t> bytes = Rec().id(entry).raw(c.body).u8(0xEE).bytes; // 0xEE: the next record
        TMemoryIStream in(bytes);
        std::unique_ptr<TInstruction> i = ReadOne(in);
        EXPECT_EQ(&i->GetRttisClass(), &entry);
        EXPECT_EQ(in.Position(), bytes.size() - 1) << "bytes consumed";
        c.check(*i);
        // Written back, the record is byte for byte what was read.
        EXPECT_EQ(Saved(*i), Rec().id(entry).raw(c.saved.empty() ? c.body : c.saved).bytes);
    }
}

TEST(InstructionRecord, LoadedNameIsTheStoredOneAndTagsAreKept) {
    // The head is spelled out by hand as a string and two int32, so that the tags have values a
    // new instruction would not have. LEAVE stands against the class's own text RETURN, and the
    // negative second tag checks the sign.
    std::vector<uint8_t> bytes = Rec().id(TIReturn::RttisEntry()).str("LEAVE").i32(17).i32(-40).bytes;
    TMemoryIStream in(bytes);
    std::unique_ptr<TInstruction> i = ReadOne(in);
    EXPECT_STREQ(i->Name(), "LEAVE");
    EXPECT_EQ(i->tag.first, 17);
    EXPECT_EQ(i->tag.second, -40);
}

TEST(InstructionRecord, ImmediatesWithoutValueAreFollowedDirectlyByTheNextRecord) {
    // An instruction table: count 3; immediates with modes 0 and 2, then a RETURN.
    std::vector<uint8_t> bytes = Rec()
                                     .u32(3)
                                     .id(TIPushImmediate::RttisEntry())
                                     .head("PUSH IMMEDIATE")
                                     .u8(0)
                                     .id(TIPushImmediate::RttisEntry())
                                     .head("PUSH IMMEDIATE")
                                     .u8(2)
                                     .id(TIReturn::RttisEntry())
                                     .head("RETURN")
                                     .bytes;
    TMemoryIStream in(bytes);
    TInstructionTable table;
    table.Load(in);
    ASSERT_EQ(table.Count(), 3);
    // If mode 2 were taken to carry a value, reading it would eat the start of the RETURN record,
    // and the load would fail or give this entry another class.
    EXPECT_EQ(&table[2]->GetRttisClass(), &TIReturn::RttisEntry());
    // Nothing may be left over: the count and exactly three records make up the whole stream.
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(InstructionRecord, AbstractClassRecordsAreRefused) {
    for (const ListedClass& c : Listed()) {
        if (c.creatable)
            continue;
        SCOPED_TRACE(c.name);
        // What a writer of the abstract class would have stored: its id and a head.
        std::vector<uint8_t> bytes = Rec().u32(1).id(Entry(c.name)).head("X").bytes;
        TMemoryIStream in(bytes);
        TInstructionTable table;
        try {
            table.Load(in);
            // Reached when Load returns normally, which would mean that the abstract record was
            // accepted.
            ADD_FAILURE() << "loaded";
        } catch (const TRttisReadError& e) {
            EXPECT_EQ(e.GetReason(), TRttisReadError::CannotCreate);
            EXPECT_EQ(std::string(e.Text().c_str()),
                      std::string("RTTIS: Cannot create an object of class ") + c.name);
        }
        // A refused record must leave no entry behind, not even a null one for the object that
        // could not be made.
        EXPECT_EQ(table.Count(), 0);
    }
}

TEST(InstructionRecord, CutRecordsThrowTheReadersError) {
    // The rows stop at different places: before the first field, between two fields, before the
    // mode byte, inside a value and inside an int32. The jump row has two of the four offset
    // bytes, so a short read must be reported rather than filled up with zeros.
    struct Cut {
        const char* what;
        std::vector<uint8_t> bytes;
    } cuts[] = {
        {"pop without count", Rec().id(TIPop::RttisEntry()).head("POP N").bytes},
        {"port call without port", Rec().id(TIPortUserCall::RttisEntry()).head("C").i32(0).i32(0).bytes},
        {"immediate without mode", Rec().id(TIPushImmediate::RttisEntry()).head("PUSH IMMEDIATE").bytes},
        {"immediate, value cut", Rec().id(TIPushImmediate::RttisEntry()).head("I").u8(1).i32(2).u8(0).bytes},
        {"jump, half an offset", Rec().id(TIJump::RttisEntry()).head("JUMP").u8(1).u8(0).bytes},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        TMemoryIStream in(c.bytes);
        EXPECT_THROW(ReadOne(in), TExMalformedQdf);
    }
}

TEST(InstructionClone, ImmediateConstantsAreIndependentCopies) {
    TCode method("M");
    auto* push = new TIPushImmediate();
    push->constant = TValueHandle(TValue("abc"));
    method.instructions.Append(push);
    method.instructions.Append(new TIReturn());

    // Clone returns the base type, so the cast by reference on the next line also proves that the
    // copy is still a TCode; another class would throw std::bad_cast.
    std::unique_ptr<TCodeBase> copy(method.Clone());
    auto& copied = dynamic_cast<TCode&>(*copy);
    ASSERT_EQ(copied.instructions.Count(), 2);
    auto* copiedPush = dynamic_cast<TIPushImmediate*>(copied.instructions[0]);
    ASSERT_NE(copiedPush, nullptr);
    // Stops the test if both handles point at one value, because the change made next through the
    // copy would then alter the original.
    ASSERT_NE(copiedPush->constant.Value(), push->constant.Value());
    copiedPush->constant.Value()->SetString("changed");
    EXPECT_STREQ(push->constant.Value()->AsText(), "abc");
    copy.reset(); // freeing the copy leaves the original intact
    // Read again once the copy is gone: a value shared by the two would have been released
    // together with it.
    EXPECT_STREQ(push->constant.Value()->AsText(), "abc");
}

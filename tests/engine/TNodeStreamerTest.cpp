// Opening report files: the header check, the class table, the attachments, the current directory, the
// root, and the texts of the failures. Reports are written here with the program's own Save operations.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/OEBase.h"
#include "core/TAttachmentList.h"
#include "core/TExBase.h"
#include "core/TSimpleStream.h"
#include "core/blockstream.h"
#include "engine/TNodeStreamer.h"
#include "platform/RegularFile.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVarBase.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownText.h"
#include "tests/support/UnblockedFifo.h"

namespace {

// The class table of the test reports: one class "Body" with a Numeric class variable "Count" (default
// 5), a port "Detail", its own class as allowed parent, and a system table naming GlobalGet.
void FillClasses(TNodeClassTable& classes) {
    auto* body = new TNodeClass("Body");
    auto* count = new TVarVariable("Count", BasicType::Numeric);
    count->SetValue(TValue(5.0));
    body->variables.Append(count);
    body->ports.Append(new TPort("Detail"));
    body->allowedParents.push_back(0);
    body->systemVTable.Append(new TSystemCodeVPointer(0, 104));
    classes.Append(body);
    classes.topClass = 0;
}

// A node record: index in parent, parent slot, class 0, children {block, port 0}, the class variable
// as an owned Numeric, the unique id, one pass counter (-1).
void WriteNode(TSimpleOStream& out, int32_t indexInParent, int32_t parentSlot,
               const std::vector<uint32_t>& childBlocks, double count, int32_t uniqueId) {
    WriteInt32(out, indexInParent);
    WriteInt32(out, parentSlot);
    WriteInt32(out, 0);
    WriteUInt32(out, static_cast<uint32_t>(childBlocks.size()));
    for (uint32_t block : childBlocks) {
        WriteUInt32(out, block);
        WriteInt32(out, 0);
        const uint8_t flagsAndPad[4] = {0, 0, 0, 0};
        WriteBytes(out, flagsAndPad, 4);
    }
    WriteUInt32(out, 1);
    TValueHandle(TValue(count)).Save(out);
    WriteInt32(out, uniqueId);
    WriteUInt32(out, 1);
    WriteInt32(out, -1);
}

struct TAttachmentFile {
    std::string name;
    std::string bytes;
};

// A report as produced: segment 0 at block 0 (header and class table), the attachment directory at
// block 1, the root at block 2 with one child at block 3, then the attachments' own segments.
void WriteReport(const std::string& path, const std::vector<TAttachmentFile>& attachments) {
    blockstream out;
    ASSERT_EQ(out.Open(path.c_str(), false), 0);
    ASSERT_EQ(out.StartSegment(), 0);
    ASSERT_EQ(out.newsegment(), 1);
    ASSERT_EQ(out.newsegment(), 2);
    ASSERT_EQ(out.newsegment(), 3);

    out.SetSegment(0);
    WriteUInt32(out.Output(), kQdfMagic);
    WriteInt32(out.Output(), 2);
    TNodeClassTable classes;
    FillClasses(classes);
    ASSERT_EQ(classes.Save(out.Output()), 0);

    TAttachmentList list;
    for (const TAttachmentFile& a : attachments)
        list.Add(a.name.c_str(), a.bytes.data(), static_cast<int32_t>(a.bytes.size()));
    list.Write(out, 1);

    out.SetSegment(2);
    WriteNode(out.Output(), -1, -1, {3}, 7.0, 1);
    out.SetSegment(3);
    WriteNode(out.Output(), 0, 0, {}, 8.0, 2);
    ASSERT_TRUE(out.Output().Ok());
    ASSERT_EQ(out.Close(), 0);
}

// A report of one block and a bit: header and a class table of one bare class "Leaf" (no variables, no
// ports) in block 0, the root in block 1; block 1 ends the file early, so the block count is 1 and no
// attachment directory is read.
void WriteSmallReport(const std::string& path) {
    blockstream out;
    ASSERT_EQ(out.Open(path.c_str(), false), 0);
    ASSERT_EQ(out.StartSegment(), 0);
    ASSERT_EQ(out.newsegment(), 1);
    out.SetSegment(0);
    WriteUInt32(out.Output(), kQdfMagic);
    WriteInt32(out.Output(), 1);
    TNodeClassTable classes;
    classes.Append(new TNodeClass("Leaf"));
    classes.topClass = 0;
    ASSERT_EQ(classes.Save(out.Output()), 0);
    out.SetSegment(1);
    WriteInt32(out.Output(), -1); // index in parent
    WriteInt32(out.Output(), -1); // parent slot
    WriteInt32(out.Output(), 0);  // class
    WriteUInt32(out.Output(), 0); // children
    WriteUInt32(out.Output(), 0); // value handles
    WriteInt32(out.Output(), 1);  // unique id
    WriteUInt32(out.Output(), 0); // pass counters
    ASSERT_EQ(out.Close(), 0);
}

std::string OpenError(const std::string& path) {
    return ThrownText([&] { TNodeStreamer streamer(path.c_str()); });
}

std::string Cwd() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? buf : "";
}

// Keeps the test's current directory: opening a report changes it.
class NodeStreamer : public ::testing::Test {
protected:
    void SetUp() override { EnsureSystemTables(); }
    TempFolder folder;
    ScopedCurrentDir here; // declared last: back in the old directory before the folder goes
};

const char* kNotQdf = "EXCEPTION: File is not a valid QDF (maybe wrong version)";

} // namespace

TEST_F(NodeStreamer, OpensAReportWrittenWithTheSaveOperations) {
    const std::string path = folder.File("report.qdf");
    WriteReport(path, {{"logo.bmp", "BM-image-bytes"}, {"empty.txt", ""}});

    TNodeStreamer streamer(path.c_str());
    ASSERT_NE(streamer.ClassTable(), nullptr);
    ASSERT_EQ(streamer.ClassTable()->Count(), 1);
    const TNodeClass* body = streamer.ClassTable()->Class(0);
    EXPECT_EQ(body->name, "Body");
    EXPECT_EQ(body->ports.IndexOf("Detail"), 0);
    EXPECT_EQ(body->systemVTable.Resolve(0)->name, "GlobalGet");
    EXPECT_EQ(streamer.RootSegment(), 2);

    TAttachmentList* attachments = streamer.Attachments();
    ASSERT_EQ(attachments->Count(), 2);
    TAttachment* logo = attachments->Find("LOGO.BMP");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(logo->Data()), logo->size), "BM-image-bytes");
    EXPECT_EQ(attachments->Find("empty.txt")->size, 0);

    std::unique_ptr<TNode> root(streamer.LoadRoot());
    EXPECT_EQ(root->uniqueId, 1);
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(Shown(*root->stack.At(0)->Value()), "Numeric:7");
    ASSERT_EQ(root->children.Count(), 1);
    TNode* child = root->children.Get(0);
    EXPECT_EQ(child->uniqueId, 2);
    EXPECT_EQ(child->parent, root.get());
}

TEST_F(NodeStreamer, MakesTheReportsFolderTheCurrentDirectory) {
    ASSERT_EQ(mkdir(folder.File("sub").c_str(), 0755), 0);
    const std::string path = folder.File("sub/report.qdf");
    WriteReport(path, {});
    { TNodeStreamer streamer(path.c_str()); }
    // The folder stays current after the streamer is gone; names are read back through the real path.
    char real[4096];
    ASSERT_NE(realpath(folder.File("sub").c_str(), real), nullptr);
    EXPECT_EQ(Cwd(), real);

    // A bare file name opens from the current directory and leaves it as it is; ':' is an ordinary
    // character of a name here, not a drive.
    { TNodeStreamer again("report.qdf"); }
    EXPECT_EQ(Cwd(), real);
    ASSERT_EQ(rename("report.qdf", "c:report.qdf"), 0);
    { TNodeStreamer drive("c:report.qdf"); }
    EXPECT_EQ(Cwd(), real);
}

TEST_F(NodeStreamer, GivesEachRootItsOwnChildren) {
    const std::string path = folder.File("report.qdf");
    WriteReport(path, {});
    TNodeStreamer streamer(path.c_str());
    std::unique_ptr<TNode> first(streamer.LoadRoot());
    std::unique_ptr<TNode> second(streamer.LoadRoot());
    ASSERT_NE(first.get(), second.get());
    TNode* a = first->children.Get(0);
    TNode* b = second->children.Get(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent, first.get());
    EXPECT_EQ(b->parent, second.get());
    EXPECT_EQ(first->children.Get(0), a);
}

TEST_F(NodeStreamer, ReadsNoAttachmentsFromAOneBlockFile) {
    const std::string path = folder.File("small.qdf");
    WriteSmallReport(path);
    const std::string bytes = ReadWholeFile(path);
    ASSERT_GT(bytes.size(), 128u);
    ASSERT_LT(bytes.size(), 256u);

    TNodeStreamer streamer(path.c_str());
    EXPECT_EQ(streamer.Attachments()->Count(), 0);
    EXPECT_EQ(streamer.ClassTable()->Count(), 1);

    // Exactly one block: the root segment must lie inside it, so it is segment 0 itself here.
    std::string oneBlock = bytes.substr(0, 128);
    oneBlock[8] = 0; // root segment 0 (file offset 8: after block 0's link and the magic)
    WriteWholeFile(path, oneBlock);
    TNodeStreamer exact(path.c_str());
    EXPECT_EQ(exact.Attachments()->Count(), 0);
}

TEST_F(NodeStreamer, LoadsARootRecordThatEndsTheFileEarly) {
    const std::string path = folder.File("small.qdf");
    WriteSmallReport(path);
    TNodeStreamer streamer(path.c_str());
    std::unique_ptr<TNode> root;
    ASSERT_NO_THROW(root.reset(streamer.LoadRoot()));
    EXPECT_EQ(root->uniqueId, 1);
}

TEST_F(NodeStreamer, RejectsWhatIsNotAReportWithItsText) {
    const std::string path = folder.File("report.qdf");
    WriteReport(path, {});
    const std::string good = ReadWholeFile(path);

    struct TDamage {
        const char* what;
        std::string bytes;
        std::string error;
    };
    // File offsets: block 0 begins with its 4-byte link, so the magic is at 4 and the root segment at 8.
    std::string wrongMagic = good;
    wrongMagic[7] = 0x94;
    std::string rootOutside = good;
    rootOutside[8] = 100;
    std::string rootNegative = good;
    rootNegative[11] = static_cast<char>(0x80);
    std::string cutShort = good.substr(0, 40);
    cutShort[8] = 0; // root segment 0, inside what is left
    std::string hugeClassCount = good;
    for (int i = 12; i < 16; ++i)
        hugeClassCount[i] = static_cast<char>(0xFF);
    std::string unknownVariable = good;
    // The class's variable table starts after the class count (4) and the class head: name "Body" (2 + 4)
    // and the tag pair (8); its first record's class id follows the variable count (4).
    const size_t idAt = 12 + 4 + 6 + 8 + 4;
    for (size_t i = idAt; i < idAt + 4; ++i)
        unknownVariable[i] = static_cast<char>(0xEE);
    const TDamage damages[] = {
        {"wrong magic", wrongMagic, kNotQdf},
        {"empty file", "", kNotQdf},
        {"shorter than the header", good.substr(0, 10), kNotQdf},
        {"no root segment", std::string("\xFF\xFF\xFF\xFF\x00\x02\x52\x93\x02\x00", 10), kNotQdf},
        {"root outside the file", rootOutside, kNotQdf},
        {"negative root", rootNegative, kNotQdf},
        {"huge class count", hugeClassCount, "malformed QDF: class list count 4294967295 exceeds the record"},
        {"unknown variable class", unknownVariable, "RTTIS: Class Not Found"},
        {"class table cut short", cutShort, ""},
    };
    for (const TDamage& d : damages) {
        WriteWholeFile(path, d.bytes);
        const std::string text = OpenError(path);
        if (d.error.empty())
            EXPECT_EQ(text.rfind("malformed QDF: ", 0), 0u) << d.what << ": " << text;
        else
            EXPECT_EQ(text, d.error) << d.what;
    }
}

TEST_F(NodeStreamer, ReportsAMissingFileBeforeOpeningTheContainer) {
    const std::string before = Cwd();
    const std::string path = folder.File("missing.qdf");
    EXPECT_EQ(OpenError(path),
              "FILE ERROR: 2 (No such file or directory)  WHEN: opening file FILE: [" + path + "]");
    EXPECT_EQ(Cwd(), before);
}

// A name whose status can be read but that the container cannot open fails at the container, without a
// file name: a folder, or a file without read permission.
TEST_F(NodeStreamer, ReportsAFolderAtTheContainer) {
    ASSERT_EQ(mkdir(folder.File("folder.qdf").c_str(), 0755), 0);
    EXPECT_EQ(OpenError(folder.File("folder.qdf")),
              "FILE ERROR: 21 (Is a directory)  WHEN: NodeStreamer error opening blockstream");
}

// A FIFO named as a report fails at once (not when a writer comes), and at the container like a folder.
TEST_F(NodeStreamer, ReportsAFifoAtTheContainerWithoutWaiting) {
    UnblockedFifo fifo(folder.File("fifo.qdf"));
    EXPECT_EQ(OpenError(fifo.Path()), std::string("FILE ERROR: ") + std::to_string(kNotRegularFile) + " (" +
                                          std::strerror(kNotRegularFile) +
                                          ")  WHEN: NodeStreamer error opening blockstream");
    EXPECT_FALSE(fifo.Rescued());
}

TEST_F(NodeStreamer, ReportsAnUnreadableFileAtTheContainer) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string locked = folder.File("locked.qdf");
    WriteWholeFile(locked, std::string(200, 'x'));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(OpenError(locked),
              "FILE ERROR: 13 (Permission denied)  WHEN: NodeStreamer error opening blockstream");
}

TEST_F(NodeStreamer, TwoStreamersBuildTheSystemTablesOnce) {
    const std::string path = folder.File("report.qdf");
    WriteReport(path, {});
    const TSystemCode* first = nullptr;
    {
        TNodeStreamer one(path.c_str());
        first = SystemCodeTables[0].At(104);
    }
    TNodeStreamer two(path.c_str());
    EXPECT_EQ(SystemCodeTables[0].Count(), 105);
    EXPECT_EQ(SystemCodeTables[4].Count(), 107);
    EXPECT_EQ(SystemCodeTables[0].At(104), first);
    EXPECT_TRUE(SystemTablesBuilt);
}

// In a process of its own whose tables are still empty and whose builder is not installed yet: the
// first streamer's class table builds them, the second finds them built.
TEST_F(NodeStreamer, TheFirstClassTableOfAProcessBuildsTheTables) {
    const std::string path = folder.File("report.qdf");
    WriteReport(path, {});
    EXPECT_EXIT(
        {
            SystemCodeTables[0].Clear();
            SystemCodeTables[4].Clear();
            SystemTablesBuilt = false;
            SetSystemTableBuilder(nullptr);
            const TSystemCode* first = nullptr;
            {
                TNodeStreamer one(path.c_str());
                if (SystemCodeTables[0].Count() != 105 || SystemCodeTables[4].Count() != 107)
                    _exit(1);
                first = SystemCodeTables[0].At(0);
            }
            TNodeStreamer two(path.c_str());
            if (SystemCodeTables[0].Count() != 105 || SystemCodeTables[0].At(0) != first)
                _exit(2);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The seed corpora of the fuzz targets (tests/support/FuzzSeeds.h, written by write_fuzz_seeds) hold
// valid inputs, so the fuzzers start from inputs that reach deep into the readers: each seed is read
// back here by the reader its fuzz target drives.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <set>

#include "QdlTestSupport.h"
#include "core/TAttachmentList.h"
#include "core/TMemoryStream.h"
#include "core/blockstream.h"
#include "qdl/TCallFrame.h"
#include "qdl/TNode.h"
#include "qdl/TNodeClass.h"
#include "qdl/TNodeClassTable.h"
#include "tests/support/BytePattern.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TempFolder.h"

using namespace qdltest;

namespace {

// The seed as the tool writes it.
std::vector<uint8_t> Seed(const char* corpus, const char* name) {
    // Each call writes all the corpora into a fresh temporary folder and picks one file out of
    // them, so a test depends neither on seeds left on disk nor on another test having run first.
    TempFolder folder;
    WriteFuzzSeeds(folder.Path());
    const std::string bytes = ReadWholeFile(folder.Path() + "/corpus_" + corpus + "/" + name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Reads segment seg of a container to its end.
std::string SegmentOf(blockstream& bs, int32_t seg) {
    // The segment has to be chosen before the first Get, which then reads from there and returns a
    // negative value at the end.
    bs.SetSegment(seg);
    std::string text;
    // The value stays an int until it has been tested. Narrowed to char first, a byte of 0x80 or
    // more could turn negative where char is signed and end the loop early.
    for (int c; (c = bs.Get()) >= 0;)
        text.push_back(static_cast<char>(c));
    return text;
}

} // namespace

TEST(SeedCorpusTest, EveryCorpusHoldsItsSeeds) {
    TempFolder folder;
    WriteFuzzSeeds(folder.Path());
    const struct {
        const char* corpus;
        std::set<std::string> seeds;
    } expected[] = {
        {"container",
         {"directory_two_attachments", "chain_of_three_blocks", "empty_segment", "short_last_block",
          "colliding_names"}},
        {"attachments", {"three_entries", "no_entries", "colliding_names", "no_magic"}},
        {"qdl", {"class_table", "node_root", "node_child", "container_tree", "run_methods"}},
        {"truetype_names",
         {"mac_family", "windows_family", "sound_font", "more_metrics_than_glyphs", "short_hmtx", "cut_os2"}},
        {"pdf_font", {"sound_font", "more_metrics_than_glyphs", "short_hmtx", "cut_os2"}},
    };
    for (const auto& e : expected) {
        std::set<std::string> found;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder.File(std::string("corpus_") + e.corpus))) {
            found.insert(entry.path().filename().string());
            EXPECT_GT(entry.file_size(), 0u) << entry.path();
        }
        EXPECT_EQ(found, e.seeds) << e.corpus;
    }
}

// The container seeds read back through the block layer and the attachment directory.
TEST(SeedCorpusTest, ContainerSeedsReadBack) {
    TempFolder folder;
    const std::string path = folder.File("seed.qdf");
    // Every seed goes through the same path, overwriting the one before. The callers keep each
    // blockstream in a scope of its own, so the previous stream is destroyed before the file is
    // written again.
    const auto open = [&](const char* name, blockstream& bs) {
        WriteWholeFile(path, Seed("container", name));
        ASSERT_EQ(bs.Open(path.c_str(), true), 0) << name;
    };
    {
        blockstream bs;
        open("directory_two_attachments", bs);
        TAttachmentList list;
        list.Read(bs, 0);
        ASSERT_EQ(list.Count(), 2);
        const TAttachment* hello = list.Find("HELLO.TXT");
        ASSERT_NE(hello, nullptr);
        // Comparing vectors checks the length as well as the bytes, so size must be exactly 5.
        EXPECT_EQ(std::vector<uint8_t>(hello->Data(), hello->Data() + hello->size),
                  std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}));
        const TAttachment* big = list.Find("big.bmp");
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(big->Data(), big->Data() + big->size), BytePattern(300, 0, 13));
    }
    {
        blockstream bs;
        open("colliding_names", bs);
        TAttachmentList list;
        list.Read(bs, 0);
        ASSERT_EQ(list.Count(), 2);
        // These two words are a well-known pair with the same CRC-32, so a lookup by that checksum
        // alone could not tell them apart. Each payload is the capital first letter of its name,
        // 'P' or 'B', which shows up a mix-up.
        for (const char* name : {"plumless", "buckeroo"}) {
            const TAttachment* a = list.Find(name);
            ASSERT_NE(a, nullptr) << name;
            ASSERT_EQ(a->size, 1) << name;
            EXPECT_EQ(a->Data()[0], std::toupper(name[0])) << name;
        }
    }
    // The sizes follow from blocks of 128 bytes with 4 bytes of header, leaving 124 for payload.
    // Three full blocks give 3 * 124 = 372, and 130 bytes fill one block and put 6 in the next, so
    // that file has 128 + 4 + 6 = 138 bytes.
    const struct {
        const char* name;
        size_t bytes; // in segment 0
        size_t fileSize;
    } plain[] = {{"chain_of_three_blocks", 372, 3 * 128},
                 {"empty_segment", 0, 4},
                 {"short_last_block", 130, 128 + 4 + 6}}; // the last block ends with its payload
    for (const auto& c : plain) {
        EXPECT_EQ(Seed("container", c.name).size(), c.fileSize) << c.name;
        blockstream bs;
        open(c.name, bs);
        EXPECT_EQ(SegmentOf(bs, 0).size(), c.bytes) << c.name;
    }
}

// The directory seeds of fuzz_attachments, read in the container its target puts them in.
TEST(SeedCorpusTest, AttachmentSeedsReadInTheTargetsContainer) {
    const struct {
        const char* name;
        int32_t entries;
    } cases[] = {{"three_entries", 3}, {"no_entries", 0}, {"colliding_names", 2}, {"no_magic", 0}};
    TempFolder folder;
    for (const auto& c : cases) {
        // The payload segments are added first and the directory last. Add returns the segment
        // number of the directory, which Read needs here because the directory is not in segment 0
        // as it is in the container seeds.
        ContainerWriter file;
        for (const std::vector<uint8_t>& a : FuzzAttachmentPayloads())
            file.Add(a);
        const int32_t dir = file.Add(Seed("attachments", c.name));
        file.Save(folder.File("seed.qdf"));
        blockstream bs;
        ASSERT_EQ(bs.Open(folder.File("seed.qdf").c_str(), true), 0);
        TAttachmentList list;
        list.Read(bs, dir);
        // For no_magic a count of 0 also means that Read returned normally: an exception would
        // fail the test before this line.
        EXPECT_EQ(list.Count(), c.entries) << c.name;
    }
}

TEST(SeedCorpusTest, ClassTableSeedIsTheTestsTable) {
    std::vector<uint8_t> seed = Seed("qdl", "class_table");
    // Guards both the access to the first byte and the begin() + 1 below, which need at least one
    // byte.
    ASSERT_FALSE(seed.empty());
    EXPECT_EQ(seed[0], 0); // the fuzzer's selector
    EXPECT_EQ(std::vector<uint8_t>(seed.begin() + 1, seed.end()), ClassTableBytes());
}

TEST(SeedCorpusTest, ContainerSeedIsAWholeTree) {
    std::vector<uint8_t> seed = Seed("qdl", "container_tree");
    ASSERT_GT(seed.size(), 1u);
    EXPECT_EQ(seed[0], 2);
    TempFolder folder;
    WriteWholeFile(folder.File("tree.qdf"), std::vector<uint8_t>(seed.begin() + 1, seed.end()));
    blockstream bs;
    ASSERT_EQ(bs.Open(folder.File("tree.qdf").c_str(), true), 0);
    // The class table is loaded from segment 0 before the root is built, since the node is given
    // the table along with the stream.
    TNodeClassTable table;
    bs.SetSegment(0);
    table.Load(bs);
    // The number of the last block, counted from 0: the container size without the selector byte,
    // rounded up to whole blocks, less one. For 300 bytes that is 427 / 128 = 3 blocks, so 2. The
    // root is read from there, which ties this test to a container whose root record starts in the
    // last block.
    const uint32_t last = static_cast<uint32_t>((seed.size() - 1 + 127) / 128 - 1);
    TNode root(nullptr, &table, &bs, last);
    ASSERT_EQ(root.children.Count(), 2);
    EXPECT_EQ(root.children.Get(0)->children.Get(0)->uniqueId, 12);
    EXPECT_EQ(root.children.Get(1)->uniqueId, 13);
}

// The seed of the machine mode, the Counter class of QdlRecords, loads and computes what its comment
// says: Count(3) loops three times, appending to s, and returns 3 + SysC(5).
TEST(SeedCorpusTest, RunSeedComputesWithEveryFamilyOfInstructions) {
    std::vector<uint8_t> seed = Seed("qdl", "run_methods");
    ASSERT_GT(seed.size(), 1u);
    EXPECT_EQ(seed[0], 3);
    TMemoryIStream in(seed.data() + 1, seed.size() - 1);
    TNodeClassTable table;
    table.Load(in);
    // The table must use up the whole seed; leftover bytes would mean that writer and reader
    // disagree about the format.
    EXPECT_EQ(in.Remaining(), 0u);
    NodeRec rec;
    // The node supplies the one class variable, s, as an owned empty string, so the text found at
    // the end comes from Count alone.
    rec.handles = {HandleOwned(StrValue(""))};
    rec.pass = {};
    TMemoryIStream nodeIn(NodeBytes(rec));
    TNode node(nullptr, &table, nodeIn);
    TCallFrame frame(table.Class(0)->codes.Find("Count"), &node);
    frame.AddArgCopy(TValue(3.0));
    frame.Run();
    // The sum 3 + SysC(5) comes to 4, so SysC(5) gives 1. The result is read before End, which
    // takes the result slot off the stack.
    EXPECT_EQ(frame.Result(BasicType::Numeric).AsNumeric(), 4);
    frame.End();
    // Only s is left: slot, argument and count are gone. Three rounds have each appended "ab" to
    // it.
    EXPECT_EQ(node.stack.Count(), 1);
    EXPECT_STREQ(node.stack.At(0)->AsText(), "ababab");
}

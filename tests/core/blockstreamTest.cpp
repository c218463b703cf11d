#include "core/blockstream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/RegularFile.h"
#include "tests/support/BytePattern.h"
#include "tests/support/LeRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnblockedFifo.h"

namespace {
using Bytes = std::vector<uint8_t>;

// One block of a hand-made container file: its next field and its payload (shorter payloads are
// zero-padded unless the block is the last one of the file).
struct RawBlock {
    int32_t next;
    Bytes payload;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class BlockstreamTest : public ::testing::Test {
protected:
    void SetUp() override { WriteRaw({}); } // the file exists, empty, before each test

    void WriteRaw(const Bytes& bytes) { WriteWholeFile(path_, bytes); }
    // Each block: the int32 link, then its payload padded to 124 bytes (the last one cut to cutLast).
    void WriteBlocks(const std::vector<RawBlock>& blocks, size_t cutLast = 124) {
        LeRecord file;
        for (size_t i = 0; i < blocks.size(); ++i) {
            Bytes payload = blocks[i].payload;
            payload.resize(i + 1 == blocks.size() ? std::min(cutLast, payload.size()) : 124, 0);
            file.i32(blocks[i].next).raw(payload);
        }
        WriteRaw(file.bytes);
    }
    Bytes ReadFile() const {
        const std::string bytes = ReadWholeFile(path_);
        return Bytes(bytes.begin(), bytes.end());
    }
    static Bytes ReadSegmentByGet(blockstream& bs, int32_t segment) {
        bs.SetSegment(segment);
        Bytes got;
        for (int c; (c = bs.Get()) >= 0;)
            got.push_back(static_cast<uint8_t>(c));
        EXPECT_EQ(bs.Get(), -1); // the end stays the end
        return got;
    }
    // Reads the segment with Read in pieces: first `split` bytes, then the rest in chunks of `chunk`.
    static Bytes ReadSegmentSplit(blockstream& bs, int32_t segment, int split, int chunk) {
        bs.SetSegment(segment);
        Bytes got(split);
        got.resize(static_cast<size_t>(bs.Read(got.data(), split)));
        for (;;) {
            uint8_t buf[512];
            const int n = bs.Read(buf, chunk);
            got.insert(got.end(), buf, buf + n);
            if (n < chunk)
                break;
        }
        return got;
    }
    // Every way of reading the segment must give the same bytes: Get by Get, Read whole, and Read split
    // at every block boundary.
    void ExpectSegment(int32_t segment, const Bytes& expected) {
        blockstream bs;
        ASSERT_EQ(bs.Open(path_.c_str(), true), 0);
        EXPECT_EQ(ReadSegmentByGet(bs, segment), expected);
        EXPECT_EQ(ReadSegmentSplit(bs, segment, 0, 500), expected);
        for (int boundary = 124; boundary <= static_cast<int>(expected.size()) + 124; boundary += 124) {
            SCOPED_TRACE(boundary);
            EXPECT_EQ(ReadSegmentSplit(bs, segment, boundary, 124), expected);
            EXPECT_EQ(ReadSegmentSplit(bs, segment, boundary - 1, 2), expected);
        }
    }

    TempFolder dir_;
    std::string path_ = dir_.File("blocks.qdf");
};
} // namespace

TEST_F(BlockstreamTest, ChainReadsInLinkOrder) {
    const Bytes a = BytePattern(124, 1), b = BytePattern(124, 2), c = BytePattern(124, 3);
    // Segment 0 is blocks 0 -> 2 -> 1; block 3 is a second segment of its own.
    WriteBlocks({{2, a}, {-1, c}, {1, b}, {-1, BytePattern(10, 9)}});
    ExpectSegment(0, Concat({a, b, c}));
    ExpectSegment(2, Concat({b, c})); // any block starts a chain
    ExpectSegment(3, BytePattern(10, 9));
}

TEST_F(BlockstreamTest, SegmentsInAnyOrderAndBlockCount) {
    WriteBlocks({{-1, BytePattern(124, 1)}, {-1, BytePattern(124, 2)}, {-1, BytePattern(44, 3)}}, 44);
    blockstream bs;
    ASSERT_EQ(bs.Open(path_.c_str(), true), 0);
    EXPECT_EQ(bs.BlockCount(), 2); // 300 bytes
    EXPECT_EQ(ReadSegmentByGet(bs, 2), BytePattern(44, 3));
    EXPECT_EQ(ReadSegmentByGet(bs, 0), BytePattern(124, 1));
    EXPECT_EQ(ReadSegmentByGet(bs, 1), BytePattern(124, 2));
}

TEST_F(BlockstreamTest, EmptySegmentAndShortLastBlock) {
    // Block 1 is the file's last block and holds only its next field.
    WriteBlocks({{-1, BytePattern(124, 1)}, {-1, {}}}, 0);
    ExpectSegment(1, {});
    // Block 1 ends 20 bytes into its payload; segment 0 links to it: the short unpadded block counts.
    WriteBlocks({{1, BytePattern(124, 1)}, {-1, BytePattern(20, 5)}}, 20);
    ExpectSegment(0, Concat({BytePattern(124, 1), BytePattern(20, 5)}));
    // The last block has not even its whole next field: the chain ends before it.
    Bytes file(128, 0);
    file[0] = 1; // block 0 -> block 1
    file.insert(file.end(), {0xFF, 0xFF});
    WriteRaw(file);
    ExpectSegment(0, Bytes(124, 0));
    ExpectSegment(1, {});
}

TEST_F(BlockstreamTest, HostileLinksEndTheSegment) {
    const Bytes a = BytePattern(124, 1), b = BytePattern(124, 2);
    struct Case {
        const char* what;
        std::vector<RawBlock> blocks;
        int32_t segment;
        Bytes expected;
    };
    const Case cases[] = {
        {"cycle back to the first block", {{1, a}, {0, b}}, 0, Concat({a, b})},
        {"block linking to itself", {{-1, a}, {1, b}}, 1, b},
        {"link past the end of the file", {{2, a}, {-1, b}}, 0, a},
        {"link far outside the file", {{1000000, a}, {-1, b}}, 0, a},
        {"link whose offset overflows 32 bits", {{INT32_MAX, a}, {-1, b}}, 0, a},
        {"negative link other than -1", {{-5, a}, {-1, b}}, 0, a},
        {"segment named past the end", {{-1, a}}, 7, {}},
        {"negative segment", {{-1, a}}, -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBlocks(c.blocks);
        ExpectSegment(c.segment, c.expected);
    }
}

// A link to the far end of a huge sparse file is inside the file and is followed, but what the reader
// remembers of the chain grows with the blocks read, not with the link's value.
TEST_F(BlockstreamTest, FarLinkInASparseFileCostsNoMemory) {
    const int32_t far = INT32_MAX - 1;
    const Bytes a = BytePattern(124, 1);
    WriteBlocks({{far, a}});
    if (truncate(path_.c_str(), static_cast<off_t>(INT32_MAX) * 128) != 0)
        GTEST_SKIP() << "no sparse files here";
    // The far block reads as zeros: its next field 0 leads back to the first block and ends the chain.
    ExpectSegment(0, Concat({a, Bytes(124, 0)}));
}

// A report name that is a FIFO without a writer must not block the open, nor may a folder or a device
// pass as a container; all are refused with their errno and leave nothing open.
TEST_F(BlockstreamTest, OnlyRegularFilesOpen) {
    UnblockedFifo fifo(dir_.File("fifo.qdf"));
    blockstream bs;
    EXPECT_EQ(bs.Open(fifo.Path().c_str(), true), kNotRegularFile);
    EXPECT_FALSE(bs.IsOpen());
    EXPECT_FALSE(fifo.Rescued());
    EXPECT_EQ(bs.Open(dir_.Path().c_str(), true), EISDIR);
    EXPECT_EQ(bs.Open("/dev/zero", true), kNotRegularFile);
    EXPECT_FALSE(bs.IsOpen());
}

TEST_F(BlockstreamTest, NoOpenFileAndPeek) {
    blockstream closed;
    closed.SetSegment(0);
    EXPECT_EQ(closed.Get(), -1);
    uint8_t buf[4];
    EXPECT_EQ(closed.Read(buf, 4), 0);
    EXPECT_EQ(closed.Close(), 0);
    EXPECT_EQ(closed.Open("/nonexistent-dir/none.qdf", true), ENOENT);
    EXPECT_EQ(closed.Open("/tmp", true), EISDIR); // a folder is not a container, though fopen takes it
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_EQ(closed.Get(), -1);

    WriteBlocks({{-1, BytePattern(3, 1)}}, 3);
    blockstream bs;
    ASSERT_EQ(bs.Open(path_.c_str(), true), 0);
    bs.SetSegment(0);
    EXPECT_EQ(bs.Peek(), 0); // not supported: nothing consumed
    EXPECT_EQ(bs.Get(), BytePattern(3, 1)[0]);
    EXPECT_EQ(bs.Peek(), 0);
    EXPECT_EQ(bs.Get(), BytePattern(3, 1)[1]);
    EXPECT_TRUE(bs.Ok());
    EXPECT_EQ(bs.Close(), 0);
    EXPECT_EQ(bs.Get(), -1);
}

// A file of exactly four blocks gets block 4; 125 bytes fill its payload and chain block 5 for the last one.
TEST_F(BlockstreamTest, WriteSideByteImage) {
    const Bytes earlier = BytePattern(4 * 124, 1);
    const Bytes data = BytePattern(125, 50);
    {
        blockstream bs;
        ASSERT_EQ(bs.Open(path_.c_str(), false), 0);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(bs.StartSegment(), i);
            bs.Output().Write(earlier.data() + i * 124, 124);
        }
        ASSERT_EQ(bs.StartSegment(), 4);
        bs.Output().Write(data.data(), static_cast<int>(data.size()));
        EXPECT_TRUE(bs.Output().Ok());
        EXPECT_EQ(bs.Close(), 0);
    }
    const Bytes file = ReadFile();
    ASSERT_EQ(file.size(), 645u);
    // Block 4: next field 5, then the first 124 bytes.
    EXPECT_EQ(Bytes(file.begin() + 512, file.begin() + 516), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(Bytes(file.begin() + 516, file.begin() + 640), Bytes(data.begin(), data.begin() + 124));
    // Block 5: next field -1, then the 125th byte, and the file ends there.
    EXPECT_EQ(Bytes(file.begin() + 640, file.begin() + 644), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(file[644], data[124]);
    // Blocks 0..3 are single-block segments.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Bytes(file.begin() + i * 128, file.begin() + i * 128 + 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    ExpectSegment(4, data);
    ExpectSegment(3, Bytes(earlier.begin() + 372, earlier.end()));
}

TEST_F(BlockstreamTest, NewBlocksArePaddedAndWritingResumesInPlace) {
    WriteRaw(BytePattern(1000, 9)); // an older, longer file: opening for writing starts it anew
    blockstream bs;
    ASSERT_EQ(bs.Open(path_.c_str(), false), 0);
    ASSERT_EQ(bs.StartSegment(), 0);
    bs.Output().Write(BytePattern(124, 1).data(), 124);
    ASSERT_EQ(bs.StartSegment(), 1);
    bs.Output().Write(BytePattern(2, 2).data(), 2); // the file is now 134 bytes
    ASSERT_EQ(bs.newsegment(), 2);                  // padded to 256 first
    // Writing goes on in segment 1 even though newsegment moved the file position to the end; the 50
    // bytes land in block 1's payload where the padding was.
    bs.Output().Write(BytePattern(50, 3).data(), 50);
    EXPECT_TRUE(bs.Output().Ok());
    ASSERT_EQ(bs.Close(), 0);

    const Bytes file = ReadFile();
    ASSERT_EQ(file.size(), 260u);
    EXPECT_EQ(Bytes(file.begin() + 134, file.begin() + 184), BytePattern(50, 3));
    EXPECT_EQ(Bytes(file.begin() + 184, file.begin() + 256), Bytes(72, 0)); // the padding
    EXPECT_EQ(Bytes(file.begin() + 256, file.begin() + 260), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    ExpectSegment(
        1, Concat({BytePattern(2, 2), BytePattern(50, 3), Bytes(72, 0)})); // the padding reads as payload
    ExpectSegment(2, {});
}

TEST_F(BlockstreamTest, WriteFailuresAreReported) {
    WriteBlocks({{-1, BytePattern(3, 1)}}, 3);
    blockstream bs;
    bs.Output().Put(1);
    EXPECT_FALSE(bs.Output().Ok()); // nothing open
    ASSERT_EQ(bs.Open(path_.c_str(), true), 0);
    EXPECT_TRUE(bs.Output().Ok());
    bs.Output().Put(1);
    EXPECT_FALSE(bs.Output().Ok()); // read mode
    try {
        bs.newsegment();
        FAIL() << "newsegment in read mode";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "blockstream::newsegment: seek failed");
    }
}

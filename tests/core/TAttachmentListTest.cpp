// Attachments: the directory read back from a container, lookups, hostile directories, counted
// references, clusters and the C entry points.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/TAttachmentList.h"
#include "core/TCrc32.h"
#include "core/TExBase.h"
#include "core/TMemoryStream.h"
#include "core/blockstream.h"
#include "tests/support/BytePattern.h"
#include "tests/support/ContainerWriter.h"
#include "tests/support/LeRecord.h"
#include "tests/support/ResourceBounds.h"
#include "tests/support/ThrownText.h"

namespace {

std::string DataOf(const TAttachment* a) {
    return a && a->Data() ? std::string(reinterpret_cast<const char*>(a->Data()), a->size) : std::string();
}

// Writes list through the output side into a fresh container and reads it back into `back`.
void RoundTrip(const TempFolder& dir, TAttachmentList& list, TAttachmentList& back) {
    const std::string path = dir.File("rt.qdf");
    int32_t dirSeg;
    {
        blockstream out;
        ASSERT_EQ(out.Open(path.c_str(), false), 0);
        dirSeg = out.StartSegment();
        list.Write(out, dirSeg);
    }
    blockstream in;
    ASSERT_EQ(in.Open(path.c_str(), true), 0);
    back.Read(in, dirSeg);
}

TEST(TAttachmentListTest, WrittenDirectoryReadsBackAndFindsNamesCaseInsensitively) {
    TempFolder dir;
    TAttachmentList list;
    const std::vector<uint8_t> logo = BytePattern(300, 1); // spans three blocks
    list.Add("logo.bmp", logo.data(), 300);
    list.Add("empty.txt", nullptr, 0);
    list.Add("img\\Photo.JPG", "jpeg", 4);
    TAttachmentList back;
    RoundTrip(dir, list, back);

    ASSERT_EQ(back.Count(), 3);
    TAttachment* a = back.Find("Logo.BMP");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name.c_str(), "logo.bmp"); // the name as stored
    EXPECT_EQ(DataOf(a), std::string(logo.begin(), logo.end()));
    EXPECT_EQ(a->checksum, TCrc32::Of(logo.data(), logo.size()));
    EXPECT_EQ(a->nameHash, AttachmentNameHash("LOGO.bmp"));
    EXPECT_EQ(AttachmentNameHash("Logo.BMP"), TCrc32::Of("logo.bmp")); // the CRC-32 of the strlwr'd name
    EXPECT_EQ(AttachmentNameHash("\xC9.png"), TCrc32::Of("\xC9.png")); // only ASCII letters fold

    TAttachment* e = back.Find("EMPTY.TXT");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, 0);
    EXPECT_EQ(e->Data(), nullptr);
    EXPECT_EQ(e->checksum, 0u);
    EXPECT_EQ(DataOf(back.Find("IMG\\photo.jpg")), "jpeg");
    EXPECT_EQ(back.Find("img/photo.jpg"), nullptr); // names are looked up as given
    EXPECT_EQ(back.Find("logo.bm"), nullptr);
    EXPECT_EQ(back.Find(nullptr), nullptr);
}

TEST(TAttachmentListTest, DirectorySpanningSeveralBlocksReadsBack) {
    // 30 entries of 8 + 22 bytes: the directory takes eight blocks, the first made before the
    // attachments and the others appended after them, so its chain jumps over their blocks.
    TempFolder dir;
    TAttachmentList list;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "images/picture-" + std::to_string(100 + i) + ".png";
        const std::vector<uint8_t> bytes = BytePattern(static_cast<size_t>(i * 11), static_cast<uint8_t>(i));
        list.Add(name.c_str(), bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    TAttachmentList back;
    RoundTrip(dir, list, back);
    ASSERT_EQ(back.Count(), 30);
    for (int i = 0; i < 30; ++i) {
        const std::vector<uint8_t> bytes = BytePattern(static_cast<size_t>(i * 11), static_cast<uint8_t>(i));
        const std::string name = "IMAGES/Picture-" + std::to_string(100 + i) + ".PNG";
        EXPECT_EQ(DataOf(back.Find(name.c_str())), std::string(bytes.begin(), bytes.end())) << name;
        EXPECT_STREQ(back.Entry(i)->name.c_str(), list.Entry(i)->name.c_str()); // directory order kept
    }
}

TEST(TAttachmentListTest, NamesWithTheSameCrcStayApart) {
    // "plumless" and "buckeroo" have the same CRC-32 (0x4DDB0C25).
    ASSERT_EQ(AttachmentNameHash("plumless"), AttachmentNameHash("buckeroo"));
    TempFolder dir;
    TAttachmentList list;
    list.Add("plumless", "first", 5);
    list.Add("buckeroo", "second", 6);
    TAttachmentList back;
    RoundTrip(dir, list, back);
    EXPECT_EQ(DataOf(back.Find("buckeroo")), "second");
    EXPECT_EQ(DataOf(back.Find("PLUMLESS")), "first");
    EXPECT_EQ(DataOf(back.Find("BuckeRoo")), "second");
}

TEST(TAttachmentListTest, NoMagicOrNoEntriesGiveAnEmptyList) {
    TempFolder dir;
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"other magic", LeRecord().u32(0xD1EC0132u).u32(1).u32(1).bytes},
        {"empty segment", {}},
        {"magic cut short", {0x31, 0x01, 0xEC}},
        {"count 0", LeRecord().u32(kAttachmentMagic).u32(1).u32(0).bytes},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("none.qdf");
        ContainerWriter file;
        const int32_t seg = file.Add(c.payload);
        file.Save(path);
        blockstream in;
        ASSERT_EQ(in.Open(path.c_str(), true), 0);
        TAttachmentList list;
        list.Add("stale", "x", 1); // Read starts from an empty list
        EXPECT_NO_THROW(list.Read(in, seg)) << c.what;
        EXPECT_EQ(list.Count(), 0) << c.what;
    }
}

// A directory (built from the attachment segments' block numbers) that must be refused with a message.
struct HostileCase {
    const char* what;
    std::vector<std::vector<uint8_t>> attachments; // each written into a segment of its own first
    std::function<std::vector<uint8_t>(const std::vector<int32_t>&)> directory;
    const char* message;    // part of the exception's message
    bool emptyTail = false; // the file ends with one more block holding only its next field
};

// Appends a block that ends right after its next field (-1): an empty segment at the end of the file.
LeRecord Header(uint32_t count) {
    return std::move(LeRecord().u32(kAttachmentMagic).u32(1).u32(count));
}

TEST(TAttachmentListTest, HostileDirectoriesAreRejectedWithAMessage) {
    const std::vector<uint8_t> fiveBytes = LeRecord().u32(5).text("hello").bytes;
    const HostileCase cases[] = {
        {"header cut after the version",
         {},
         [](auto&) { return LeRecord().u32(kAttachmentMagic).u32(1).bytes; },
         "ends inside its header"},
        {"count of four thousand million",
         {},
         [](auto&) { return Header(0xFFFFFFFFu).u32(0).u32(0).bytes; },
         "count 4294967295 outruns"},
        {"count beyond the entries present",
         {fiveBytes},
         [](auto& s) { return Header(2).u32(s[0]).u32(1).text("a").bytes; },
         "entry 1 of 2 is cut short"},
        {"name length over 32767",
         {},
         [](auto&) { return Header(1).u32(0).u32(40000).bytes; },
         "name length of 40000 bytes"},
        {"name length over what the file holds",
         {},
         [](auto&) { return Header(1).u32(0).u32(30000).bytes; },
         "name length of 30000 bytes"},
        {"name running past the directory",
         {},
         [](auto&) { return Header(1).u32(0).u32(100).text("short").bytes; },
         "runs past the directory"},
        {"segment beyond the file",
         {},
         [](auto&) { return Header(1).u32(1000).u32(1).text("a").bytes; },
         "segment 1000 outside the file"},
        {"negative segment",
         {},
         [](auto&) { return Header(1).u32(0xFFFFFFFFu).u32(1).text("a").bytes; },
         "segment -1 outside the file"},
        {"negative size",
         {LeRecord().u32(0xFFFFFFFBu).text("xx").bytes},
         [](auto& s) { return Header(1).u32(s[0]).u32(5).text("a.png").bytes; },
         "'a.png': negative size -5"},
        // 150 bytes fill two blocks: with the zero padding the segment holds 244 bytes after the size.
        {"size larger than its segment",
         {LeRecord().u32(300).fill(150, 0x55).bytes, LeRecord().fill(300, 1).bytes},
         [](auto& s) { return Header(1).u32(s[0]).u32(1).text("b").bytes; },
         "size 300 is larger than its segment (244 bytes)"},
        {"size of two thousand million",
         {LeRecord().u32(0x7FFFFFFFu).bytes},
         [](auto& s) { return Header(1).u32(s[0]).u32(1).text("c").bytes; },
         "is larger than the file can hold"},
        {"segment without a size",
         {}, // the directory is block 0, the empty block 1
         [](auto&) { return Header(1).u32(1).u32(1).text("d").bytes; },
         "'d': segment 1 holds no size",
         true},
    };
    TempFolder dir;
    for (const HostileCase& c : cases) {
        const std::string path = dir.File("hostile.qdf");
        ContainerWriter file;
        std::vector<int32_t> blocks;
        for (const std::vector<uint8_t>& a : c.attachments)
            blocks.push_back(file.Add(a));
        const int32_t seg = file.Add(c.directory(blocks));
        if (c.emptyTail)
            file.Add({});
        file.Save(path);
        blockstream in;
        ASSERT_EQ(in.Open(path.c_str(), true), 0);
        TAttachmentList list;
        try {
            list.Read(in, seg);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const TExBase& e) {
            EXPECT_NE(std::string(e.Message().c_str()).find(c.message), std::string::npos)
                << c.what << ": " << e.Message().c_str();
            EXPECT_EQ(std::string(e.Text().c_str()).rfind("EXCEPTION: Attachment", 0), 0u)
                << e.Text().c_str();
        }
        EXPECT_EQ(list.Count(), 0) << c.what;
    }
}

// A file may give one segment two names (the reader takes each entry's segment on its own): both names
// find the bytes, which are read once and shared, the empty segment included.
TEST(TAttachmentListTest, TwoNamesOfOneSegmentShareItsBytes) {
    ContainerWriter file;
    const int32_t logo = file.Add(LeRecord().u32(5).text("hello").bytes); // size 5, then the bytes
    const int32_t empty = file.Add(LeRecord().u32(0).bytes);              // size 0
    LeRecord directory = Header(4);
    directory.u32(logo).u32(8).text("logo.bmp"); // segment, name length, name
    directory.u32(logo).u32(8).text("LOGO.BAK");
    directory.u32(empty).u32(1).text("a");
    directory.u32(empty).u32(1).text("b");
    const int32_t dirSeg = file.Add(directory.bytes);
    TempFolder dir;
    file.Save(dir.File("shared.qdf"));
    blockstream in;
    ASSERT_EQ(in.Open(dir.File("shared.qdf").c_str(), true), 0);
    TAttachmentList list;
    ASSERT_NO_THROW(list.Read(in, dirSeg));
    ASSERT_EQ(list.Count(), 4);
    const TAttachment* first = list.Find("logo.bmp");
    const TAttachment* second = list.Find("logo.bak");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(DataOf(first), "hello");
    EXPECT_EQ(DataOf(second), "hello");
    EXPECT_EQ(first->Data(), second->Data()); // one copy of the bytes
    EXPECT_EQ(second->checksum, TCrc32::Of("hello"));
    EXPECT_EQ(second->segment, logo);
    for (const char* name : {"a", "b"}) {
        const TAttachment* e = list.Find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->IsLoaded()) << name;
        EXPECT_EQ(e->size, 0) << name;
        EXPECT_EQ(e->Data(), nullptr) << name;
    }
}

// ---- large inputs: a generous bound on time or memory guards against costs that grow faster than the
// file (the fuzz targets' inputs are too small to show them) --------------------------------------------

// 100,000 attachments, each in a segment of its own (a 13 MB file): the entry array must not be copied
// once per ten entries.
TEST(TAttachmentListLargeTest, ManyEntriesReadInLinearTime) {
    constexpr uint32_t kEntries = 100000;
    ContainerWriter file;
    file.Add({}); // block 0: left for the directory, written last
    std::vector<int32_t> segments;
    for (uint32_t i = 0; i < kEntries; ++i)
        segments.push_back(file.Add(LeRecord().u32(0).bytes)); // size 0
    LeRecord dirRecord = Header(kEntries);
    for (uint32_t i = 0; i < kEntries; ++i)
        dirRecord.u32(static_cast<uint32_t>(segments[i])).u32(0); // no name
    const int32_t dirSeg = file.Add(dirRecord.bytes);
    TempFolder dir;
    file.Save(dir.File("many.qdf"));

    const auto start = std::chrono::steady_clock::now();
    blockstream in;
    ASSERT_EQ(in.Open(dir.File("many.qdf").c_str(), true), 0);
    TAttachmentList list;
    list.Read(in, dirSeg);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(kEntries));
    EXPECT_EQ(list.Entry(kEntries - 1)->segment, segments.back());
    EXPECT_LT(ElapsedSince(start), kGenerousSeconds);
}

// A 13 MB directory of 1.6 million entries all naming one empty attachment: a valid file, read in linear
// time, each name sharing the one (empty) segment.
TEST(TAttachmentListLargeTest, AHugeDirectoryNamingOneSegmentReadsInLinearTime) {
    constexpr uint32_t kEntries = 1650000;
    ContainerWriter file;
    const int32_t empty = file.Add(LeRecord().u32(0).bytes);
    LeRecord dirRecord = Header(kEntries);
    for (uint32_t i = 0; i < kEntries; ++i)
        dirRecord.u32(static_cast<uint32_t>(empty)).u32(0);
    const int32_t dirSeg = file.Add(dirRecord.bytes);
    TempFolder dir;
    file.Save(dir.File("same.qdf"));

    const auto start = std::chrono::steady_clock::now();
    blockstream in;
    ASSERT_EQ(in.Open(dir.File("same.qdf").c_str(), true), 0);
    TAttachmentList list;
    list.Read(in, dirSeg);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(kEntries));
    EXPECT_EQ(list.Entry(kEntries - 1)->segment, empty);
    EXPECT_LT(ElapsedSince(start), kGenerousSeconds);
}

// 2,001 entries naming one 1 MB attachment in a sparse 4 GB file (room enough for all of them by size):
// the bytes are read once and shared, so memory stays near 1 MB instead of 2 GB.
TEST(TAttachmentListLargeTest, OneLargeSegmentNamedAgainIsReadOnce) {
    constexpr uint32_t kEntries = 2001;
    ContainerWriter file;
    std::vector<uint8_t> big = LeRecord().u32(1 << 20).bytes;
    big.resize(big.size() + (1 << 20), 0x5A);
    const int32_t seg = file.Add(big);
    LeRecord dirRecord = Header(kEntries);
    for (uint32_t i = 0; i < kEntries; ++i)
        dirRecord.u32(static_cast<uint32_t>(seg)).u32(5).text("n" + std::to_string(1000 + i % 1000));
    const int32_t dirSeg = file.Add(dirRecord.bytes);
    TempFolder dir;
    file.Save(dir.File("shared.qdf"));
    if (truncate(dir.File("shared.qdf").c_str(), off_t(4) << 30) != 0)
        GTEST_SKIP() << "no sparse files here";

    const long before = PeakRssKiB();
    blockstream in;
    ASSERT_EQ(in.Open(dir.File("shared.qdf").c_str(), true), 0);
    TAttachmentList list;
    list.Read(in, dirSeg);
    EXPECT_LT(PeakRssKiB() - before, kGenerousGrowthKiB);
    ASSERT_EQ(list.Count(), static_cast<int32_t>(kEntries));
    const TAttachment* last = list.Entry(kEntries - 1);
    EXPECT_EQ(last->size, 1 << 20);
    ASSERT_NE(last->Data(), nullptr);
    EXPECT_EQ(last->Data(), list.Entry(0)->Data());
    EXPECT_EQ(last->Data()[(1 << 20) - 1], 0x5A);
}

TEST(TAttachmentTest, LoadDataChecksWhatTheStreamDelivers) {
    TAttachment a;
    a.name = "pic.gif";
    TMemoryIStream shortIn(std::vector<uint8_t>{1, 2, 3});
    try {
        a.LoadData(shortIn, 10);
        ADD_FAILURE() << "no exception";
    } catch (const TExBase& e) {
        EXPECT_STREQ(e.Message().c_str(),
                     "Attachment 'pic.gif': size 10 is larger than its segment (3 bytes)");
    }
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_EQ(a.Data(), nullptr);

    TMemoryIStream in(std::vector<uint8_t>{9, 8, 7, 6});
    a.LoadData(in, 2);
    EXPECT_EQ(a.size, 2);
    EXPECT_EQ(DataOf(&a), "\x09\x08");
    a.LoadData(in, 2); // already loaded: nothing is read
    EXPECT_EQ(in.Position(), 2u);

    TAttachment none;
    TMemoryIStream empty(std::vector<uint8_t>{});
    none.LoadData(empty, 0);
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_EQ(none.Data(), nullptr);
    EXPECT_THROW(TAttachment().LoadData(empty, -1), TExBase);
}

// Counts its own deletion, to see when the last reference lets go.
struct CountedList : TAttachmentList {
    explicit CountedList(int* deaths) : deaths_(deaths) {}
    ~CountedList() override { ++*deaths_; }
    int* deaths_;
};

TEST(TAttachmentListRefTest, CountsReferencesAndDeletesWithTheLast) {
    int deaths = 0;
    auto* list = new CountedList(&deaths);
    EXPECT_EQ(list->RefCount(), 0);
    TAttachmentListRef a(list);
    EXPECT_EQ(list->RefCount(), 1);
    {
        TAttachmentListRef b(a); // a copy takes a reference of its own
        EXPECT_EQ(list->RefCount(), 2);
        b = a;
        b.Set(list); // already held: no change
        EXPECT_EQ(list->RefCount(), 2);
        TAttachmentListRef c;
        c = b;
        EXPECT_EQ(list->RefCount(), 3);
        c = c;
        EXPECT_EQ(list->RefCount(), 3);
    }
    EXPECT_EQ(list->RefCount(), 1);
    EXPECT_EQ(deaths, 0);

    auto* other = new CountedList(&deaths);
    a.Set(other); // releases the last reference to list
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(other->RefCount(), 1);
    a.Release();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(a.Get(), nullptr);
    a.Release(); // nothing held: nothing happens
}

TEST(TAttachmentListClusterTest, AsksListsInOrderAndKeepsOneReferenceEach) {
    int deaths = 0;
    auto* first = new CountedList(&deaths);
    auto* second = new CountedList(&deaths);
    first->Add("shared.png", "1", 1);
    second->Add("SHARED.PNG", "2", 1);
    second->Add("only2.png", "x", 1);
    TAttachmentListRef keep(second);
    {
        TAttachmentListCluster cluster;
        cluster.AddList(first);
        cluster.AddList(second);
        cluster.AddList(first);   // already there
        cluster.AddList(nullptr); // ignored
        EXPECT_EQ(cluster.Count(), 2);
        EXPECT_EQ(first->RefCount(), 1);
        EXPECT_EQ(second->RefCount(), 2);
        EXPECT_EQ(DataOf(cluster.Find("shared.png")), "1");
        EXPECT_EQ(DataOf(cluster.Find("Only2.png")), "x");
        EXPECT_EQ(cluster.Find("none"), nullptr);
    }
    EXPECT_EQ(deaths, 1); // the cluster held the only reference to first
    EXPECT_EQ(second->RefCount(), 1);
}

TEST(TAttachmentListClusterTest, CEntryPoints) {
    int deaths = 0;
    auto* list = new CountedList(&deaths);
    list->Add("a.jpg", "j", 1);
    TAttachmentProvider* p = NewAttachmentListCluster();
    ASSERT_NE(p, nullptr);
    AttachmentListClusterAddList(p, list);
    AttachmentListClusterAddList(p, list);
    AttachmentListClusterAddList(p, nullptr);
    EXPECT_EQ(list->RefCount(), 1);
    EXPECT_EQ(DataOf(p->Find("A.JPG")), "j");

    TAttachmentList notACluster;
    AttachmentListClusterAddList(&notACluster, list); // not a cluster: ignored
    EXPECT_EQ(list->RefCount(), 1);

    DeleteAttachmentProvider(p);
    EXPECT_EQ(deaths, 1);
    DeleteAttachmentProvider(nullptr);
}

} // namespace

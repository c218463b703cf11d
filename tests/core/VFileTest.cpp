// The file layer: memory handles over attachments, attachments before the disk, open modes, and the
// case-insensitive resolution of report-given names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/ReportPath.h"
#include "core/TAttachmentList.h"
#include "core/VFile.h"
#include "platform/RegularFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnblockedFifo.h"

namespace {

std::string ReadAll(VFile* h) {
    std::string s;
    char buf[64];
    size_t n;
    while ((n = VFile::Read(buf, 1, sizeof buf, h)) > 0)
        s.append(buf, n);
    return s;
}

TEST(VFileMemoryTest, ReadsWholeItemsAndSeeksWithClamping) {
    TAttachmentList list;
    std::vector<uint8_t> bytes(100);
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    list.Add("data.bin", bytes.data(), 100);
    VFile* h = VFile::Open("DATA.BIN", "rb", &list);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->file, nullptr);
    EXPECT_EQ(VFile::Size(h), 100);

    uint8_t buf[120];
    EXPECT_EQ(VFile::Read(buf, 40, 3, h), 2u); // 80 of 100 bytes: two whole items
    EXPECT_TRUE(VFile::Eof(h));
    EXPECT_EQ(VFile::Tell(h), 80);
    EXPECT_EQ(buf[79], 79);

    struct Seek {
        int32_t offset;
        int whence;
        long position;
    } seeks[] = {
        {-10, SEEK_END, 90},      {200, SEEK_SET, 100},     {-5, SEEK_SET, 0},
        {30, SEEK_SET, 30},       {15, SEEK_CUR, 45},       {INT32_MAX, SEEK_CUR, 100},
        {INT32_MIN, SEEK_CUR, 0}, {INT32_MIN, SEEK_END, 0}, {INT32_MAX, SEEK_END, 100},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(VFile::Seek(h, s.offset, s.whence), 0);
        EXPECT_EQ(VFile::Tell(h), s.position) << s.offset << " from " << s.whence;
        EXPECT_FALSE(VFile::Eof(h)); // every seek clears end of file
    }
    errno = 0;
    EXPECT_EQ(VFile::Seek(h, 0, 7), -1);
    EXPECT_EQ(errno, 22);

    VFile::Seek(h, 98, SEEK_SET);
    EXPECT_EQ(VFile::Read(buf, 1, 0, h), 0u);
    EXPECT_EQ(VFile::Read(buf, 0, 5, h), 0u);
    EXPECT_EQ(VFile::Read(buf, SIZE_MAX, 2, h), 0u); // no itemSize * count overflow
    EXPECT_EQ(VFile::Read(buf, 1, 5, h), 2u);
    EXPECT_EQ(VFile::Write(buf, 1, 1, h), 0u); // memory handles are read-only
    EXPECT_EQ(VFile::Error(h), 0);
    EXPECT_EQ(VFile::Flush(h), 0);
    EXPECT_EQ(VFile::Close(h), 0);
}

TEST(VFileMemoryTest, EmptyAttachmentReadsNothingAndSetsEof) {
    TAttachmentList list;
    list.Add("empty.png", nullptr, 0);
    VFile* h = VFile::Open("empty.png", "rb", &list);
    ASSERT_NE(h, nullptr);
    char c;
    EXPECT_FALSE(VFile::Eof(h));
    EXPECT_EQ(VFile::Read(&c, 1, 1, h), 0u);
    EXPECT_TRUE(VFile::Eof(h));
    VFile::Close(h);
    VFile::Close(nullptr);
}

TEST(VFileDiskTest, AttachmentIsPreferredForReadingOnly) {
    TempFolder dir;
    const std::string path = dir.File("logo.bmp");
    dir.Write("logo.bmp", std::string("disk"));
    TAttachmentList list;
    list.Add(path.c_str(), "attached", 8);

    VFile* d = VFile::Open(path.c_str(), "rbm", nullptr); // "rbm" opens the disk file as "rb"
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(VFile::Size(d), 4);
    EXPECT_EQ(ReadAll(d), "disk");
    VFile::Close(d);

    struct Case {
        const char* mode;
        bool fromAttachment;
    } cases[] = {
        {"rb", true}, {"r", true}, {"rbm", true}, {"r+b", false}, {"ab", false}, {"wb", false},
    };
    for (const Case& c : cases) {
        VFile* h = VFile::Open(path.c_str(), c.mode, &list);
        ASSERT_NE(h, nullptr) << c.mode;
        EXPECT_EQ(h->file == nullptr, c.fromAttachment) << c.mode;
        VFile::Close(h);
    }

    VFile* r = VFile::Open(path.c_str(), "rb", &list);
    EXPECT_EQ(ReadAll(r), "attached");
    VFile::Close(r);
    VFile* t = VFile::Open(path.c_str(), "rb", nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(VFile::Size(t), 0); // "wb" above created the disk file anew
    VFile::Close(t);
}

TEST(VFileDiskTest, ModesSizesAndFailures) {
    TempFolder dir;
    const std::string path = dir.File("out.txt");
    errno = 0;
    EXPECT_EQ(VFile::Open(path.c_str(), "rb", nullptr), nullptr); // reading needs an existing file
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(VFile::Open(path.c_str(), "r+b", nullptr), nullptr);

    VFile* w = VFile::Open(path.c_str(), "wb", nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(VFile::Size(w), 0);
    EXPECT_EQ(VFile::Write("abcdef", 2, 3, w), 3u);
    EXPECT_EQ(VFile::Flush(w), 0);
    EXPECT_EQ(VFile::Tell(w), 6);
    EXPECT_EQ(VFile::Close(w), 0);

    VFile* a = VFile::Open(path.c_str(), "ab", nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(VFile::Size(a), 6); // appending keeps the size at opening
    VFile::Write("gh", 1, 2, a);
    VFile::Close(a);

    VFile* r = VFile::Open(path.c_str(), "rb", nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(VFile::Size(r), 8);
    char buf[16];
    EXPECT_EQ(VFile::Read(buf, 3, 4, r), 2u);
    EXPECT_TRUE(VFile::Eof(r));
    EXPECT_EQ(VFile::Seek(r, -1, SEEK_END), 0);
    EXPECT_EQ(VFile::Read(buf, 1, 1, r), 1u);
    EXPECT_EQ(buf[0], 'h');
    VFile::Close(r);

    errno = 0;
    EXPECT_EQ(VFile::Open(dir.Path().c_str(), "rb", nullptr), nullptr); // a folder is no file
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(VFile::Open(nullptr, "rb", nullptr), nullptr);
}

// An image name may be a FIFO: without a writer, a plain fopen would wait for one for good. Every mode
// is refused at once, and so is a device.
TEST(VFileDiskTest, FifoAndDeviceNamesAreRefusedAtOnce) {
    TempFolder dir;
    UnblockedFifo fifo(dir.File("image.png"));
    for (const char* mode : {"rb", "rbm", "wb", "ab", "r+b"}) {
        SCOPED_TRACE(mode);
        errno = 0;
        VFile* h = VFile::Open(fifo.Path().c_str(), mode, nullptr);
        EXPECT_EQ(h, nullptr);
        VFile::Close(h);
        EXPECT_TRUE(errno == kNotRegularFile || errno == ENXIO) << errno; // ENXIO: no reader for a write
    }
    EXPECT_FALSE(fifo.Rescued());
    errno = 0;
    EXPECT_EQ(VFile::Open("/dev/null", "rb", nullptr), nullptr);
    EXPECT_EQ(errno, kNotRegularFile);
}

TEST(VFileDiskTest, ReportNamesFindFilesWithOtherCaseAndBackslashes) {
    TempFolder dir;
    ASSERT_EQ(mkdir(dir.File("Images").c_str(), 0700), 0);
    dir.Write("Images/Logo.BMP", std::string("bmp"));
    const std::string given = dir.Path() + "\\IMAGES\\logo.bmp";
    VFile* h = VFile::Open(given.c_str(), "rb", nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ReadAll(h), "bmp");
    VFile::Close(h);

    // Writing into a folder given in another case creates the file inside the existing folder.
    VFile* w = VFile::Open((dir.Path() + "/images/New.txt").c_str(), "wb", nullptr);
    ASSERT_NE(w, nullptr);
    VFile::Close(w);
    struct stat st;
    EXPECT_EQ(stat(dir.File("Images/New.txt").c_str(), &st), 0);
}

TEST(ResolveReportPathTest, Table) {
    TempFolder dir;
    ASSERT_EQ(mkdir(dir.File("Sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("Sub/Deep").c_str(), 0700), 0);
    dir.Write("Sub/Deep/File.TXT", std::string("x"));
    dir.Write("Sub/pair.txt", std::string("1"));
    dir.Write("Sub/PAIR.txt", std::string("2"));
    dir.Write("a:b.txt", std::string("c"));
    const std::string p = dir.Path();
    struct Case {
        std::string given, resolved;
    } cases[] = {
        {p + "/Sub/Deep/File.TXT", p + "/Sub/Deep/File.TXT"},    // exists as written
        {p + "/sub/deep/file.txt", p + "/Sub/Deep/File.TXT"},    // every component folded
        {p + "\\SUB\\Deep\\file.txt", p + "/Sub/Deep/File.TXT"}, // backslashes separate
        {p + "/Sub/pair.txt", p + "/Sub/pair.txt"},              // the exact name wins
        {p + "/Sub/Pair.TXT", p + "/Sub/PAIR.txt"},              // else the smallest of the matches
        {p + "/SUB/missing.txt", p + "/Sub/missing.txt"},        // folder found, file kept as written
        {p + "/nothing/SUB/x", p + "/nothing/SUB/x"},            // nothing below a missing folder
        {p + "/A:B.TXT", p + "/a:b.txt"},                        // ':' is an ordinary character
        {p + "/sub/", p + "/Sub/"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ResolveReportPath(c.given.c_str()).c_str(), c.resolved.c_str()) << c.given;
    EXPECT_TRUE(ResolveReportPath(nullptr).IsNull());
    EXPECT_STREQ(ResolveReportPath("").c_str(), "");
}

} // namespace

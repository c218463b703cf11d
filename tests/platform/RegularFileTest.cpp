#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/UnblockedFifo.h"

TEST(RegularFile, WholeFilesGoBothWays) {
    TempFolder dir;
    const std::string bytes("a\0b\xff", 4);
    ASSERT_EQ(WriteRegularFile(dir.File("f").c_str(), bytes), 0);
    std::string back = "old";
    EXPECT_EQ(ReadRegularFile(dir.File("f").c_str(), back), 0);
    EXPECT_EQ(back, bytes);
    int64_t size = -1;
    FILE* f = OpenRegularStream(dir.File("f").c_str(), "ab", &size);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(size, 4); // the size at opening
    std::fclose(f);
    EXPECT_EQ(ReadRegularFile(dir.File("missing").c_str(), back), ENOENT);
    EXPECT_EQ(back, "");
    EXPECT_EQ(OpenRegularStream(dir.File("f").c_str(), "x", nullptr), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

// Nothing but a regular file passes, and a FIFO without a partner is refused without waiting for one,
// whichever way it is opened.
TEST(RegularFile, RefusesFoldersFifosAndDevicesAtOnce) {
    TempFolder dir;
    UnblockedFifo fifo(dir.File("fifo"));
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(fifo.Path().c_str(), bytes), kNotRegularFile);
    EXPECT_EQ(WriteRegularFile(fifo.Path().c_str(), "x"), ENXIO); // no reader
    EXPECT_EQ(OpenRegularFile(fifo.Path().c_str(), O_RDWR), -1);  // both ends: opens, then refused
    EXPECT_EQ(errno, kNotRegularFile);
    EXPECT_FALSE(fifo.Rescued());
    EXPECT_EQ(ReadRegularFile(dir.Path().c_str(), bytes), EISDIR);
    EXPECT_EQ(WriteRegularFile(dir.Path().c_str(), "x"), EISDIR);
    EXPECT_EQ(ReadRegularFile("/dev/null", bytes), kNotRegularFile);
    EXPECT_EQ(OpenNonBlocking(nullptr, O_RDONLY), -1);
}

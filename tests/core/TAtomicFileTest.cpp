// TAtomicFile: an output file written whole or not at all, through links, in place for devices and
// FIFOs, and never half-written on a full disk.
#include "core/TAtomicFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/TemporaryFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace {

// The names in a folder, sorted, joined by blanks.
std::string Entries(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names)
        joined += (joined.empty() ? "" : " ") + n;
    return joined;
}

int Save(const std::string& name, const std::string& text) {
    TAtomicFile file;
    if (int err = file.Open(name))
        return err;
    file.Write(text.data(), text.size());
    return file.Commit();
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode;
}

TEST(TAtomicFile, ReplacesAFileWholeAndKeepsItsMode) {
    TempFolder folder;
    const std::string target = folder.File("out.txt");
    folder.Write("out.txt", "an old text, longer than the new one");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    TAtomicFile file;
    ASSERT_EQ(file.Open(target), 0);
    EXPECT_EQ(file.Destination(), target);
    // While it is written, the new text is a listed temporary beside the target, which is untouched.
    ASSERT_EQ(ListedTemporaryFiles().size(), 1u);
    EXPECT_EQ(ListedTemporaryFiles()[0].rfind(target + ".", 0), 0u);
    EXPECT_EQ(file.Write("new ", 4), 0);
    EXPECT_EQ(file.Write("text", 4), 0);
    EXPECT_EQ(ReadWholeFile(target), "an old text, longer than the new one");
    EXPECT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadWholeFile(target), "new text");
    EXPECT_EQ(ModeOf(target) & 07777, 0640u);
    EXPECT_EQ(Entries(folder), "out.txt");
    EXPECT_TRUE(ListedTemporaryFiles().empty());
}

TEST(TAtomicFile, ANewFileGetsTheModeOfAPlainCreate) {
    TempFolder folder;
    const mode_t mask = umask(022);
    EXPECT_EQ(Save(folder.File("new.txt"), "x"), 0);
    umask(mask);
    EXPECT_EQ(ModeOf(folder.File("new.txt")) & 07777, 0644u); // not mkstemp's 0600
}

TEST(TAtomicFile, DiscardedOrUncommittedWritesLeaveNothing) {
    TempFolder folder;
    folder.Write("kept.txt", "old");
    {
        TAtomicFile file;
        ASSERT_EQ(file.Open(folder.File("kept.txt")), 0);
        file.Write("new", 3);
    } // no Commit
    {
        TAtomicFile file;
        ASSERT_EQ(file.Open(folder.File("never.txt")), 0);
        file.Write("new", 3);
        file.Discard();
        EXPECT_EQ(file.Commit(), EBADF);
    }
    EXPECT_EQ(ReadWholeFile(folder.File("kept.txt")), "old");
    EXPECT_EQ(Entries(folder), "kept.txt");
    EXPECT_TRUE(ListedTemporaryFiles().empty());
}

// A text small enough to stay in any write buffer, onto a "full disk" (the file-size limit): the failure
// is reported and the old file stays as it was, where an unchecked flush would have put a cut file in
// its place.
TEST(TAtomicFile, AFullDiskIsAFailureAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string target = folder.File("out.txt");
    folder.Write("out.txt", "old");
    const std::string text(1000, 'n');
    int written, committed;
    {
        TAtomicFile file;
        ASSERT_EQ(file.Open(target), 0);
        ScopedFileSizeLimit full(100);
        if (!full.Ok())
            GTEST_SKIP() << "no file-size limit here";
        written = file.Write(text.data(), text.size());
        committed = file.Commit();
    }
    EXPECT_EQ(written, EFBIG);
    EXPECT_EQ(committed, EFBIG);
    EXPECT_EQ(ReadWholeFile(target), "old");
    EXPECT_EQ(Entries(folder), "out.txt");
}

TEST(TAtomicFile, LinksAreWrittenThroughAndStayLinks) {
    TempFolder folder;
    ASSERT_EQ(mkdir(folder.File("real").c_str(), 0755), 0);
    folder.Write("real/file.txt", "old");
    // link -> hop (relative, in the same folder) -> real/file.txt (relative to the hop's folder)
    ASSERT_EQ(symlink("real/file.txt", folder.File("hop").c_str()), 0);
    ASSERT_EQ(symlink("hop", folder.File("link").c_str()), 0);
    TAtomicFile file;
    ASSERT_EQ(file.Open(folder.File("link")), 0);
    EXPECT_EQ(file.Destination(), folder.File("real/file.txt"));
    file.Write("new", 3);
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("link"))));
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("hop"))));
    EXPECT_EQ(ReadWholeFile(folder.File("real/file.txt")), "new");
    EXPECT_EQ(Entries(folder), "hop link real");

    // A dangling link makes its target; a loop of links is refused.
    ASSERT_EQ(symlink(folder.File("made.txt").c_str(), folder.File("dangling").c_str()), 0);
    EXPECT_EQ(Save(folder.File("dangling"), "made"), 0);
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("dangling"))));
    EXPECT_EQ(ReadWholeFile(folder.File("made.txt")), "made");
    ASSERT_EQ(symlink("loop-b", folder.File("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", folder.File("loop-b").c_str()), 0);
    EXPECT_EQ(Save(folder.File("loop-a"), "x"), ELOOP);
}

// A FIFO cannot be replaced: it is written in place and stays a FIFO.
TEST(TAtomicFile, AFifoIsWrittenInPlace) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader gives up after a generous while, so a writer that never comes cannot hang the test.
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buffer[256];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, size_t(n));
            else if (n == 0 && !received.empty())
                break; // the writer closed after writing
        }
        close(fd);
    });
    const int result = Save(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(Entries(folder), "pipe");
}

// A device is written in place too: a "full" device (the kind of /dev/full: every write answers ENOSPC)
// stays the device and the failure is reported. Root makes a device node of its own for it, so that a
// fault here cannot replace the machine's /dev/full; others, who cannot replace it, link to it.
TEST(TAtomicFile, ADeviceIsWrittenInPlace) {
    TempFolder folder;
    const std::string device = folder.File("full");
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        if (geteuid() == 0 || !S_ISCHR(ModeOf("/dev/full")))
            GTEST_SKIP() << "no device node of our own, and /dev/full is not to be risked";
        ASSERT_EQ(symlink("/dev/full", device.c_str()), 0);
    }
    ASSERT_EQ(symlink("full", folder.File("out.pdf").c_str()), 0);
    EXPECT_EQ(Save(folder.File("out.pdf"), "bytes"), ENOSPC);
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.File("out.pdf"))));
    struct stat st {};
    ASSERT_EQ(stat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(Entries(folder), "full out.pdf");
}

TEST(TAtomicFile, FoldersAndMissingFoldersAreRefused) {
    TempFolder folder;
    ASSERT_EQ(mkdir(folder.File("dir").c_str(), 0755), 0);
    EXPECT_EQ(Save(folder.File("dir"), "x"), EISDIR);
    EXPECT_EQ(Save(folder.File("missing/out.txt"), "x"), ENOENT);
    EXPECT_EQ(Save("", "x"), ENOENT);
    EXPECT_EQ(Entries(folder), "dir");
}

} // namespace

#include "core/TAtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "core/TemporaryFiles.h"

namespace {

// Links followed before giving up, as the kernel's own limit for one path.
constexpr int MaxLinks = 40;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

// The path with its symbolic links followed; the path itself when it is no link (or does not exist).
int FollowLinks(const std::string& name, std::string* out) {
    std::string path = name;
    for (int hops = 0; hops <= MaxLinks; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = path;
            return 0;
        }
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        if (size_t(n) >= target.size())
            return ENAMETOOLONG; // the link changed under us
        const std::string to(target.data(), size_t(n));
        path = !to.empty() && to[0] == '/' ? to : FolderOf(path) + to;
    }
    return ELOOP;
}

// Permissions a file created normally would get: mkstemp makes its files private.
mode_t CreationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

TAtomicFile::~TAtomicFile() {
    Discard();
}

int TAtomicFile::Fail(int error) {
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
    return error_;
}

int TAtomicFile::Open(const std::string& name) {
    Discard();
    error_ = 0;
    if (name.empty())
        return Fail(ENOENT);
    if (const int err = FollowLinks(name, &destination_))
        return Fail(err);

    struct stat st;
    const bool exists = stat(destination_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return Fail(EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        fd_ = open(destination_.c_str(), O_WRONLY | O_CLOEXEC);
        return fd_ < 0 ? Fail(errno) : 0;
    }
    std::string pattern = destination_ + ".XXXXXX";
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
        return Fail(errno);
    temporary_ = pattern;
    ticket_ = ListTemporaryFile(temporary_);
    if (fchmod(fd_, exists ? st.st_mode & 07777 : CreationMode()) != 0)
        return Fail(errno);
    return 0;
}

int TAtomicFile::Write(const void* bytes, size_t size) {
    if (error_ != 0)
        return error_;
    if (fd_ < 0)
        return Fail(EBADF);
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd_, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        p += n;
        size -= size_t(n);
    }
    return 0;
}

int TAtomicFile::Commit() {
    if (error_ == 0 && fd_ < 0)
        Fail(EBADF);
    // A regular file is on the disk before it takes the name: a crash or a late write error (a full
    // disk found at writeback, a network file system) must not leave a short file under the name.
    if (error_ == 0 && !temporary_.empty() && fsync(fd_) != 0)
        Fail(errno);
    if (fd_ >= 0) {
        // Linux closes the descriptor even when close reports EINTR: only other errors count.
        if (close(fd_) != 0 && errno != EINTR)
            Fail(errno);
        fd_ = -1;
    }
    if (error_ == 0 && !temporary_.empty()) {
        if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) {
            Fail(errno);
        } else {
            UnlistTemporaryFile(ticket_);
            ticket_ = -1;
            temporary_.clear();
            // The new name itself survives a crash once its folder is synced; failing that is no
            // failure of the file's content, so it is not reported.
            const std::string folder = FolderOf(destination_);
            const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                fsync(dir);
                close(dir);
            }
        }
    }
    const int result = error_;
    Discard();
    return result;
}

void TAtomicFile::Discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
    UnlistTemporaryFile(ticket_);
    ticket_ = -1;
}

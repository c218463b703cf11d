/*
 * Opens files in layers: a raw open, a check of the file type on the descriptor, a FILE* around
 * it, and whole-file reading and writing on top. When a later step refuses the file, the
 * descriptor is closed and errno still names the reason.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

int OpenNonBlocking(const char* name, int flags, mode_t mode) {
    if (!name) {
        errno = EINVAL;
        return -1;
    }
    int fd;
    do {
        fd = open(name, flags | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        int status = fcntl(fd, F_GETFL);
        if (status != -1)
            fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    return fd;
}

int OpenRegularFile(const char* name, int flags, int64_t* size, mode_t mode) {
    const int fd = OpenNonBlocking(name, flags, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    int err = 0;
    // Testing the descriptor instead of the name ensures that the file checked is the file used,
    // even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = kNotRegularFile;
    if (err != 0) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = err;
        return -1;
    }
    if (size)
        *size = static_cast<int64_t>(st.st_size);
    return fd;
}

FILE* OpenRegularStream(const char* name, const char* mode, int64_t* size) {
    if (!name || !mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    // The plus may follow the b, so "r+b" and "rb+" both open for reading and writing.
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    switch (mode[0]) {
    case 'r':
        flags = plus ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        errno = EINVAL;
        return nullptr;
    }
    const int fd = OpenRegularFile(name, flags, size);
    if (fd < 0)
        return nullptr;
    // fdopen neither creates nor truncates, so the flags above must already do what the mode asks.
    FILE* f = fdopen(fd, mode);
    if (!f) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return f;
}

int ReadRegularFile(const char* name, std::string& bytes) {
    bytes.clear();
    FILE* f = OpenRegularStream(name, "rb");
    if (!f)
        return errno;
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    // fread returns 0 both at the end and on an error, and ferror tells them apart. EIO stands in
    // for an errno of 0, which would read as success.
    const int err = std::ferror(f) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(f);
    return err;
}

int WriteRegularFile(const char* name, const std::string& bytes) {
    FILE* f = OpenRegularStream(name, "wb");
    if (!f)
        return errno;
    const bool wrote = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = wrote ? 0 : (errno != 0 ? errno : EIO);
    // fclose writes out what is still buffered, so a full disk may show only here. An earlier
    // error is kept.
    if (std::fclose(f) != 0 && err == 0)
        err = errno != 0 ? errno : EIO;
    return err;
}

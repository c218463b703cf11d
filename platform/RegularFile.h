// OpenRegularFile: the one way to open a file that a report or the command line names (reports, content
// files, author sources), and the non-blocking open(2) under it that CreateFileA shares.
//
// Contract:
// - OpenNonBlocking opens with O_NONBLOCK | O_CLOEXEC, retrying on EINTR, and clears O_NONBLOCK again
//   before it returns: a FIFO without a partner never stalls the open (read: it opens, write: ENXIO), and
//   reads and writes on the descriptor block as usual afterwards. -1 with errno on failure.
// - OpenRegularFile opens the same way and then refuses anything but a regular file: -1 with errno EISDIR
//   for a folder and kNotRegularFile for a FIFO, device or socket (the descriptor is closed again).
//   Nothing is read from a refused name, so a FIFO can never hang a batch run.
// - OpenRegularStream does the same for a C run-time mode ("r", "rb", "wb", "ab", "r+b", ...) and hands
//   out a FILE* that owns the descriptor, or null with errno. *size, when given, receives the file's size
//   at opening.
// - ReadRegularFile and WriteRegularFile move a whole file through that open: 0, or the errno of the
//   failed open, read, write or close (what the file already held stays unspecified when a write fails).
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>

// The errno of a name that exists but is no regular file (a FIFO, a device, a socket): the container and
// the content readers seek, and nothing that cannot seek is a file they can read.
constexpr int kNotRegularFile = ESPIPE;

int OpenNonBlocking(const char* name, int flags, mode_t mode = 0666);
int OpenRegularFile(const char* name, int flags, int64_t* size = nullptr, mode_t mode = 0666);
FILE* OpenRegularStream(const char* name, const char* mode, int64_t* size = nullptr);
int ReadRegularFile(const char* name, std::string& bytes);
int WriteRegularFile(const char* name, const std::string& bytes);

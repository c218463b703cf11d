// TAtomicFile: an output file that is either written whole under its name or not changed at all (the
// PDF files and the tree scripts).
//
// Contract:
// - Call order: Open, Write any number of times, then Commit; Discard (or the destructor) at any point
//   before Commit drops what was written. Every failure is an errno value (0: none); the caller turns it
//   into its own message. After the first failure Write does nothing and Commit reports that failure.
// - The name is taken as given: no case-insensitive lookup (an existing OUT.pdf is not out.pdf). A
//   symbolic link is followed (through further links) to the file it names, which is the one replaced,
//   so the link stays a link; a dangling link creates its target.
// - A regular file (or none yet) is written to a new temporary file beside the destination (mkstemp,
//   "<destination>.XXXXXX", in the same folder so the rename stays on one file system) that gets the
//   mode of the file it replaces, or the mode a plain create gives. Commit then syncs it to the disk,
//   closes it and renames it over the destination, checking each step; on any failure the temporary is
//   removed and an existing destination keeps its old content. The temporary is listed with the run's
//   temporary files (core/TemporaryFiles.h) while it exists.
// - An existing destination that is not a regular file (a device such as /dev/null, a FIFO) cannot be
//   replaced: it is opened and written in place, as a plain open would, and Commit only closes it. A
//   folder is refused with EISDIR.
#pragma once

#include <cstddef>
#include <string>

class TAtomicFile {
public:
    TAtomicFile() = default;
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    int Open(const std::string& name);
    int Write(const void* bytes, size_t size);
    int Commit();
    void Discard();

    // The file really written: the name with its links followed (valid after Open).
    const std::string& Destination() const { return destination_; }

private:
    int Fail(int error);

    std::string destination_;
    std::string temporary_; // empty when the destination is written in place
    int fd_ = -1;
    int error_ = 0;
    int ticket_ = -1;
};

// TQdfWriter: writes a built report as a QDF file, laid out as report files are produced.
//
// Layout: three blocks are made first, so that segment 0 (magic, root segment 2, the class table
// record, which grows by chaining new blocks at the end of the file) starts at block 0, the attachment
// directory at block 1 and the root node's record at block 2. Then the attachments, each in a new
// segment (TAttachmentList::Write), and the node records in tree order: before a node's record is
// written, one new segment is made for each of its children, so the record can name their blocks.
//
// Contract:
// - Write puts the file under a temporary name in the target's folder and renames it to `path` only
//   when every byte is written; on any failure the temporary file is removed and TExFileError (a
//   failed write, with its errno) or TExReportSource (what the report cannot be stored as) is thrown.
//   An existing file at `path` is replaced only on success.
// - The same built report always gives the same bytes. A report without a root node cannot be
//   written (the reader always loads one).
#pragma once

#include <string>

struct TBuiltReport;
class blockstream;

class TQdfWriter {
public:
    static void Write(TBuiltReport& report, const std::string& path);
    // The writing itself, into a blockstream already open for writing on an empty file; name is the
    // file's name for messages.
    static void WriteTo(TBuiltReport& report, blockstream& out, const std::string& name = "");
};

// TReportExtractor: describes a loaded report (class table, attachments, node tree) as a TReportSource,
// the inverse of TReportBuilder, and DumpQdf, which opens a file with the node streamer and prints it.
//
// Contract:
// - Every item equal to the default the builder would give it is left out (TReportImplied.h), and
//   numbers are turned into names wherever the name leads the builder back to the same number; so a
//   report made from a text gives back that text.
// - The tree is read through the program's own lazy loading: TNodeArray::Get on every child. A tree of
//   more than maxNodes nodes is refused (TExReportSource), since a damaged file can name one record
//   from many places and so describe more nodes than memory holds.
// - Attachments are printed inline, or, with an extract folder, written there and named by file; a
//   name that is not a plain file name is written as attachment-N.bin instead.
// - Errors of the loaders pass through unchanged (TExBase and OEBase families).
#pragma once

#include <cstdint>
#include <string>

#include "tools/TReportSource.h"

class TAttachmentList;
class TNode;
class TNodeClassTable;

struct TDumpOptions {
    std::string extractDir; // empty: attachments inline
    int32_t maxNodes = 100000;
};

class TReportExtractor {
public:
    static TReportSource Extract(const TNodeClassTable& classes, const TAttachmentList* attachments,
                                 TNode* root, const TDumpOptions& options = {});
};

// Opens path with TNodeStreamer, loads the whole tree and returns its text form. The streamer makes the
// report's folder the current directory; DumpQdf puts the previous one back.
std::string DumpQdf(const std::string& path, const TDumpOptions& options = {});

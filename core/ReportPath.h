// ResolveReportPath: how a file name that a report gives (images, RTF, OLE, logs, files written by report
// code) finds its file on this system.
//
// Contract: '\\' becomes '/' ('/' separates as well; ':' is an ordinary character). When the path exists
// as written it is used as it is; otherwise each component that is missing as written is looked up in its
// folder without regard to ASCII case (the byte-wise smallest match wins when several differ only in
// case). Components that match nothing are kept as written, so the result can be created or reported.
// Every caller that opens a report-given name goes through this one function.
// OutputPath is for a file about to be written in the user's name (the PDF output): only '\\' becomes
// '/'; the case-insensitive lookup, which would let a new file replace one whose name merely differs in
// case, is for names that are read.
#pragma once

#include <string>

#include "core/TStr.h"

TStr ResolveReportPath(const char* name);
std::string OutputPath(const char* name);

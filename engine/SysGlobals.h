// What the built-ins reach outside their arguments: the tree's global keys and the operating system's
// command processor.
//
// Contract:
// - RootGlobals follows the parent links from node to the root and returns the root's keys table (the
//   one GlobalSet/GlobalGet use and the document hands to the device canvas); other nodes' tables stay
//   unused.
// - RunShellCommand runs command through /bin/sh -c, waits for it and returns its exit status; a command
//   killed by a signal gives 128 + the signal number (as the shell reports it), and a command that could
//   not be started at all gives -1. Output streams of this process are flushed first so that their text
//   and the command's do not interleave out of order.
#pragma once

class TKeyTable;
class TNode;

TKeyTable& RootGlobals(TNode& node);
int RunShellCommand(const char* command);

// The run's temporary files, listed so that a run stopped by a signal removes them too.
//
// Contract:
// - Whoever makes a temporary file removes (or renames) it on every ordinary path; it also lists it
//   with ListTemporaryFile right after making it and gives the ticket back with UnlistTemporaryFile once
//   the file is gone or renamed. At most MaxListedTemporaryFiles are listed at once; beyond that the
//   ticket is -1 (which may be given back as well) and the file is left to its owner alone.
// - HandleRunSignals, called once by the program at start: SIGINT, SIGTERM, SIGHUP and SIGQUIT remove
//   every listed file and then end the process by the same signal, with the status it would have had
//   (a signal the process was started ignoring stays ignored). SIGXFSZ is ignored, so a write past the
//   file-size limit fails with EFBIG and is reported like a full disk instead of killing the run. Tests
//   do not call it: a test binary keeps its own signal handling.
// - The handler only calls what a signal handler may (unlink, sigaction, raise); listing and unlisting
//   are safe against it (each slot is one atomic pointer), not against other threads listing at once.
// - ListedTemporaryFiles gives the listed paths, for the process-state check (none between tests).
#pragma once

#include <string>
#include <vector>

constexpr int MaxListedTemporaryFiles = 64;

int ListTemporaryFile(const std::string& path);
void UnlistTemporaryFile(int ticket);
std::vector<std::string> ListedTemporaryFiles();

void HandleRunSignals();

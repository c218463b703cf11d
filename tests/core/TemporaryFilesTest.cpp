// The run's temporary files: listing, and their removal when a run is stopped by a signal (in a child
// process, which the signal ends as it would end the program).
#include "core/TemporaryFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/TAtomicFile.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(TemporaryFiles, ListedUntilGivenBack) {
    const int a = ListTemporaryFile("/tmp/a");
    const int b = ListTemporaryFile("/tmp/b");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(ListedTemporaryFiles(), (std::vector<std::string>{"/tmp/a", "/tmp/b"}));
    UnlistTemporaryFile(a);
    EXPECT_EQ(ListedTemporaryFiles(), std::vector<std::string>{"/tmp/b"});
    UnlistTemporaryFile(b);
    UnlistTemporaryFile(-1); // a ticket of a full list
    EXPECT_TRUE(ListedTemporaryFiles().empty());

    std::vector<int> tickets;
    for (int i = 0; i <= MaxListedTemporaryFiles; ++i)
        tickets.push_back(ListTemporaryFile("/tmp/many"));
    EXPECT_EQ(tickets.back(), -1); // one more than the list holds
    for (int t : tickets)
        UnlistTemporaryFile(t);
    EXPECT_TRUE(ListedTemporaryFiles().empty());
}

// A child starts writing a file, reports its temporary's name and is then stopped by the signal: the
// temporary goes with it, the target never appears, and the child ends by that signal.
TEST(TemporaryFiles, ASignalRemovesThemAndEndsTheRunBySignal) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempFolder folder;
        const std::string target = folder.File("out.pdf");
        int names[2];
        ASSERT_EQ(pipe(names), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(names[0]);
            HandleRunSignals();
            TAtomicFile file;
            if (file.Open(target) != 0 || file.Write("%PDF-", 5) != 0 || ListedTemporaryFiles().size() != 1)
                _exit(2);
            const std::string temporary = ListedTemporaryFiles()[0] + "\n";
            if (write(names[1], temporary.data(), temporary.size()) != ssize_t(temporary.size()))
                _exit(3);
            pause(); // stopped here by the parent's signal
            _exit(4);
        }
        close(names[1]);
        std::string temporary;
        char c;
        while (read(names[0], &c, 1) == 1 && c != '\n')
            temporary += c;
        close(names[0]);
        ASSERT_FALSE(temporary.empty()) << "signal " << signal;
        EXPECT_TRUE(FileExists(temporary)) << temporary;
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
        EXPECT_FALSE(FileExists(temporary)) << temporary;
        EXPECT_FALSE(FileExists(target));
    }
}

// A signal the run was started ignoring (nohup) stays ignored: the handler does not take it over.
TEST(TemporaryFiles, AnIgnoredSignalStaysIgnored) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        HandleRunSignals();
        raise(SIGHUP);
        _exit(7);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}

} // namespace

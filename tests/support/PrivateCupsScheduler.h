// A CUPS scheduler of the test's own: cupsd started in a fresh folder with its own configuration, spool,
// state and log folders, listening on a free loopback port, with printers whose jobs land in files.
//
// Contract:
// - Header-only and free of GoogleTest. Start() writes the configuration, starts `cupsd -f` and waits
//   until its port answers (false, with Error() saying why, when it does not within a few seconds);
//   nothing of the machine's CUPS is read or written besides the shared data and filter folders.
//   The destructor stops the scheduler (SIGTERM, then waits for it) and removes the folder.
// - AddPrinter makes a raw queue whose backend ("orvexfile", a shell script in the scheduler's own
//   backend folder) copies each job's document to <Jobs()>/job-<id>.pdf, written under a temporary name
//   and renamed, so a file that exists is complete.
// - Server() is the "127.0.0.1:<port>" for $CUPS_SERVER; Env() the same as a shell prefix.
// - The scheduler and its administration tool are called by their absolute paths (Debian's cups puts
//   them in /usr/sbin, which an ordinary user's PATH often lacks); Start() says when they are missing.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

// A loopback port nobody listens on at the moment.
inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

inline bool LoopbackPortAnswers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

class PrivateCupsScheduler {
public:
    static constexpr const char* Cupsd = "/usr/sbin/cupsd";
    static constexpr const char* Lpadmin = "/usr/sbin/lpadmin";

    PrivateCupsScheduler() = default;
    ~PrivateCupsScheduler() { Stop(); }
    PrivateCupsScheduler(const PrivateCupsScheduler&) = delete;
    PrivateCupsScheduler& operator=(const PrivateCupsScheduler&) = delete;

    bool Start() {
        for (const char* tool : {Cupsd, Lpadmin})
            if (access(tool, X_OK) != 0)
                return Fail(std::string(tool) + " is missing (scripts/install-deps.sh installs cups)");
        const std::string root = folder_.Path();
        for (const char* sub :
             {"conf", "spool", "spool/tmp", "cache", "state", "log", "jobs", "bin", "bin/backend"})
            mkdir((root + "/" + sub).c_str(), 0755);
        chmod((root + "/jobs").c_str(), 0777);
        chmod((root + "/spool/tmp").c_str(), 01777);
        // The filters and helpers are the machine's; the backend folder is ours.
        for (const char* sub : {"filter", "cgi-bin", "daemon", "notifier", "monitor", "driver"})
            symlink((std::string("/usr/lib/cups/") + sub).c_str(), (root + "/bin/" + sub).c_str());
        const std::string backend = root + "/bin/backend/orvexfile";
        folder_.Write(
            "bin/backend/orvexfile",
            "#!/bin/sh\n"
            "if [ $# -eq 0 ]; then echo 'file orvexfile \"Unknown\" \"Test file output\"'; exit 0; fi\n"
            "dir=\"${DEVICE_URI#orvexfile:}\"\n"
            "if [ $# -ge 6 ]; then cat \"$6\" > \"$dir/job-$1.tmp\" || exit 1;\n"
            "else cat > \"$dir/job-$1.tmp\" || exit 1; fi\n"
            "mv \"$dir/job-$1.tmp\" \"$dir/job-$1.pdf\"\n");
        chmod(backend.c_str(), 0700);
        port_ = FreeLoopbackPort();
        if (port_ == 0)
            return Fail("no free loopback port");
        folder_.Write("conf/cupsd.conf",
                      "Listen 127.0.0.1:" + std::to_string(port_) +
                          "\nLogLevel info\nBrowsing Off\nDefaultAuthType None\n"
                          "WebInterface No\nMaxJobs 0\nPreserveJobHistory Yes\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                          "  </Limit>\n</Policy>\n");
        std::string files = "ServerRoot " + root + "/conf\nRequestRoot " + root + "/spool\nTempDir " + root +
                            "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root +
                            "/state\nErrorLog " + root + "/log/error_log\nAccessLog " + root +
                            "/log/access_log\nPageLog " + root + "/log/page_log\nServerBin " + root +
                            "/bin\nDataDir /usr/share/cups\nPrintcap " + root + "/printcap\n";
        // A scheduler of an ordinary user runs its jobs as that user (root's runs them as lp).
        if (getuid() != 0)
            if (const passwd* user = getpwuid(getuid()))
                if (const group* g = getgrgid(getgid()))
                    files += std::string("User ") + user->pw_name + "\nGroup " + g->gr_name + "\n";
        folder_.Write("conf/cups-files.conf", files);
        const std::string conf = root + "/conf/cupsd.conf", filesConf = root + "/conf/cups-files.conf";
        const std::string log = root + "/log/stdout";
        pid_ = fork();
        if (pid_ < 0)
            return Fail("fork failed");
        if (pid_ == 0) {
            setsid();
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            const int in = open("/dev/null", O_RDONLY);
            if (in >= 0)
                dup2(in, 0);
            execl(Cupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", filesConf.c_str(), (char*)nullptr);
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            if (LoopbackPortAnswers(port_))
                return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return Fail("cupsd exited: " + ReadWholeFile(log) + ReadWholeFile(root + "/log/error_log"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Fail("cupsd did not answer on port " + std::to_string(port_));
    }

    void Stop() { StopChild(&pid_); }

    bool AddPrinter(const std::string& name, bool makeDefault) {
        std::string command =
            Env() + Lpadmin + " -p " + ShellQuote(name) + " -v " + ShellQuote("orvexfile:" + Jobs()) + " -E";
        if (makeDefault)
            command += " && " + Env() + Lpadmin + " -d " + ShellQuote(name);
        return RunTool(command + " >/dev/null 2>&1").status == 0 || Fail("lpadmin failed for " + name);
    }

    // The job documents that have landed so far, by name.
    std::vector<std::string> JobFiles() const {
        std::vector<std::string> out;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(Jobs(), ignored))
            if (entry.path().extension() == ".pdf")
                out.push_back(entry.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Waits until count job documents have landed (the backend runs after the job was accepted).
    bool WaitForJobFiles(size_t count) const {
        for (int i = 0; i < 200; ++i) {
            if (JobFiles().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Env() const { return "CUPS_SERVER=" + Server() + " "; }
    std::string Jobs() const { return folder_.File("jobs"); }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    TempFolder folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

// The tree script: TNode::WriteTree and TNode::WriteSubtree.
//
// The script is built in memory, written to a temporary file beside the target and renamed over it only
// when every byte is on disk, so a failed write never leaves a truncated script under the target's name.
// Numbers are printed in the C locale.
#include "qdl/TNode.h"

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ClassicLocale.h"
#include "core/TExBase.h"
#include "core/indentstream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TVarBase.h"

namespace {

// Writes all of text to fd; false (errno set) on a failed or short write.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void TNode::WriteSubtree(std::ostream& out) {
    TNodeClass* cls = Class();
    TEnvironment env(this);
    for (int32_t i = 0; i < cls->variables.Count(); ++i) {
        TVarValued* v = cls->variables.ValuedAt(i);
        if (!v || v->GetStorage() != StorageType::FIELD)
            continue;
        out << "WRITEFIELD " << v->name << " ";
        TValueHandle* h = v->GetValueHandle(env, Locality::Global);
        if (h && h->Value())
            h->Value()->Print(out);
        else
            out << "NULL";
        out << "\n";
    }
    for (int32_t i = 0; i < children.Count(); ++i) {
        const int32_t port = children.Entry(i).port;
        TNode* child = children.Get(i);
        out << "SELECT " << cls->Port(port)->name << " " << child->Class()->name << "\n";
        {
            indentstream inner(out, "  ");
            child->WriteSubtree(inner);
            inner.flush();
        }
        out << "BACK\n";
    }
}

void TNode::WriteTree(const char* path, const char* a, const char* b) {
    std::ostringstream script;
    ClassicLocaleScope classic(script);
    script << "START " << (a ? a : "") << " " << (b ? b : "") << "\n";
    script << "SELECT\n";
    {
        indentstream content(script, "  ");
        WriteSubtree(content);
        content.flush();
    }
    script << "BACK\n";

    const std::string target = path ? path : "";
    std::string tmp = target + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        throw TExFileError("opening tree name", nullptr);
    // mkstemp creates 0600; the script gets the mode a plain create would give it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    const bool written = WriteAll(fd, script.str());
    int err = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        err = errno;
    if (!written || !closed) {
        std::remove(tmp.c_str());
        throw TExFileError(err, "writing tree", target.c_str());
    }
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        std::remove(tmp.c_str());
        throw TExFileError(err, "writing tree", target.c_str());
    }
}

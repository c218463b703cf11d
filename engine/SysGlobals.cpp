/*
 * Finds the key table at the root of a node's tree and turns a shell command's wait status into
 * one integer.
 */
#include "engine/SysGlobals.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "qdl/TNode.h"

TKeyTable& RootGlobals(TNode& node) {
    TNode* n = &node;
    while (n->parent)
        n = n->parent;
    return n->globalKeys;
}

int RunShellCommand(const char* command) {
    std::fflush(nullptr);
    // A null command is replaced because system(nullptr) only asks whether a shell exists.
    int status = std::system(command ? command : "");
    if (status == -1)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

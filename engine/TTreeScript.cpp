// The tree script: TNode::WriteTree and TNode::WriteSubtree.
//
// The script is built in memory and saved whole or not at all (core/TAtomicFile.h), so a failed write
// never leaves a truncated script under the target's name.
// Numbers are printed in the C locale.
#include "qdl/TNode.h"

#include <sstream>
#include <string>

#include "core/ClassicLocale.h"
#include "core/TAtomicFile.h"
#include "core/TExBase.h"
#include "core/indentstream.h"
#include "qdl/TEnvironment.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TVarBase.h"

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
    const std::string text = script.str();
    TAtomicFile file;
    if (int err = file.Open(target))
        throw TExFileError(err, "opening tree name", nullptr);
    file.Write(text.data(), text.size());
    if (int err = file.Commit())
        throw TExFileError(err, "writing tree", target.c_str());
}

/*
 * Maps an index and a locality to an entry of the node's value stack. The constructor fixes the
 * frame base once, and later lookups add to it.
 */
#include "qdl/TEnvironment.h"

#include <ostream>

#include "qdl/QdlTrace.h"
#include "qdl/TExQdl.h"
#include "qdl/TNode.h"
#include "qdl/TValue.h"

TEnvironment::TEnvironment(TNode* n) : node(n) {
    // With 7 entries on the stack, Object index 0 is position 7, the next one pushed.
    if (n)
        base[static_cast<int>(Locality::Object)] = n->stack.Count();
}

TValueStack& TEnvironment::Stack() const {
    if (!node)
        throw TExMalformedQdf("code runs without a node");
    return node->stack;
}

TValueHandle* TEnvironment::GetVal(int32_t index, Locality locality) const {
    const int32_t l = static_cast<int32_t>(locality);
    if (l != static_cast<int32_t>(Locality::Global) && l != static_cast<int32_t>(Locality::Object))
        throw TExMalformedQdf("variable of locality other than Global or Object");
    // The sum is formed in 64 bits, so a huge index cannot wrap into a valid position: 5 +
    // 2147483647 stays 2147483652.
    TValueHandle* h = Stack().At(int64_t(base[l]) + index);
    if (QdlTraceActive()) {
        std::ostream& log = *PlaceLog;
        log << "TEnvironment::GetVal (Idx:" << index << " Locality:" << l << ")->";
        h->Print(log);
        log << "\n";
        log.flush();
    }
    return h;
}

/*
 * Writes the texts stored in each exception into fixed wording and returns the same stream, so
 * output can be chained; it reads only the exception's own copies, so the thrower's buffers may be
 * gone by then.
 */
#include "qdl/TExQdl.h"

std::ostream& TExCastError::Print(std::ostream& os) const {
    return os << "Type cast error: " << message_;
}

std::ostream& TExNotFound::Print(std::ostream& os) const {
    return os << "SEARCH FAILED " << message_ << "  DATA NOT FOUND:" << data_;
}

std::ostream& TExCantBindRoot::Print(std::ostream& os) const {
    return os << "Class " << message_ << " needs binding at least on variable " << data_
              << " and it has been put has root";
}

std::ostream& TExMalformedQdf::Print(std::ostream& os) const {
    return os << "malformed QDF: " << message_;
}

std::ostream& TExQdlRuntimeError::Print(std::ostream& os) const {
    return os << "QDL runtime error: " << message_;
}

// The exceptions of the QDL value model, code objects, variables and node tree (TExBase family).
//
// Contract: thrown and caught by value; each copies its texts. Print gives the fixed wording below.
// - TExCastError: a typed access met a value of another kind ("Type cast error: " message).
// - TExNotFound: a search failed ("SEARCH FAILED " message "  DATA NOT FOUND:" data).
// - TExCantBindRoot: an imported variable was bound on a node without parent.
// - TExMalformedQdf: a report file (or compiled code read from one) breaks a rule the reader or the
//   machine relies on: an index or count out of range, a record cut short, a link into the node's own
//   ancestry, a pc outside the method. The message says what was wrong; nothing has been read or written
//   outside any array when it is thrown.
// - TExQdlRuntimeError: well-formed report code exceeded a limit of the machine (call nesting, stack size).
#pragma once

#include <ostream>

#include "core/TExBase.h"
#include "core/TStr.h"

class TExCastError : public TExBase {
public:
    explicit TExCastError(const char* message) : TExBase(message) {}
    // "Type cast error: " message
    std::ostream& Print(std::ostream& os) const override;
};

class TExNotFound : public TExBase {
public:
    TExNotFound(const char* message, const char* data) : TExBase(message), data_(data ? data : "") {}
    // "SEARCH FAILED " message "  DATA NOT FOUND:" data
    std::ostream& Print(std::ostream& os) const override;
    const TStr& Data() const { return data_; }

private:
    TStr data_;
};

class TExCantBindRoot : public TExBase {
public:
    // message: the node class's name; data: the variable's name.
    TExCantBindRoot(const char* className, const char* variableName)
        : TExBase(className), data_(variableName ? variableName : "") {}
    // "Class " class " needs binding at least on variable " variable " and it has been put has root"
    std::ostream& Print(std::ostream& os) const override;
    const TStr& Data() const { return data_; }

private:
    TStr data_;
};

class TExMalformedQdf : public TExBase {
public:
    explicit TExMalformedQdf(const char* message) : TExBase(message) {}
    // "malformed QDF: " message
    std::ostream& Print(std::ostream& os) const override;
};

class TExQdlRuntimeError : public TExBase {
public:
    explicit TExQdlRuntimeError(const char* message) : TExBase(message) {}
    // "QDL runtime error: " message
    std::ostream& Print(std::ostream& os) const override;
};

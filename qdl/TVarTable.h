// TVarTable and TLocalVarTable: the variables of a node class, of the class table, and of a method.
//
// Contract:
// - A table owns its variables (declaration order) and is destroyed with its owner.
// - Names are compared exactly; the first match wins.
// - AssignIndexes numbers the variables from FirstIndex and makes the final counter the slot count.
//   Save runs it first; Load takes the record as stored.
// - Load replaces the whole content (a TLocalVarTable's initial return variable included) and checks what
//   the frame relies on: 0 <= slot count <= number of variables, a first index between -(number of
//   variables) and 0, and every variable that takes a slot indexed inside [first index, slot count).
//   A method table's first index may not reach below what a call puts under the frame (the argument
//   count, one entry per parameter and, when the method returns a value, the result slot): deeper entries
//   belong to the caller, who may still hold references to them, and a variable bound there would free
//   them. Violations, cut records and non-variable records throw (TExMalformedQdf or the registry's
//   errors).
// - Instantiate pushes slot count undefined handles on the environment's node stack and lets every
//   variable initialise itself; BindAll binds every variable, in list order.
// - Layout of a method table: the TVarReturn, the parameters, the TVarNOfParm, then the local variables;
//   return (unless NoType), parameters and argument count get first index .. -1, locals 0 .. slots - 1.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "qdl/TEnum.h"
#include "qdl/TOwnedList.h"
#include "qdl/TVarBase.h"

class TEnvironment;
class TSimpleIStream;
class TSimpleOStream;

class TVarTable : public TOwnedList<TVarBase> {
public:
    int32_t slotCount = 0;

    TVarTable() = default;
    TVarTable(const TVarTable& other); // deep copy (Clone of every variable)
    TVarTable& operator=(const TVarTable& other);
    virtual ~TVarTable() = default;

    // u32 count, count tagged variable records, int32 slot count.
    virtual void Load(TSimpleIStream& in);
    // Numbers the variables first (AssignIndexes), so it changes indexes even through a const table.
    virtual int Save(TSimpleOStream& out) const;
    virtual int32_t FirstIndex() const { return 0; }

    // The variable at i when it is a valued one (TVarValued or derived), else null.
    TVarValued* ValuedAt(int32_t i) const;

    TVarBase* Find(const char* name) const;
    int32_t FindIndex(const char* name) const;
    // Variables that are TVarParameter but neither TVarReturn nor TVarNOfParm.
    int32_t ParamCount() const;
    // The k-th such variable from 0, or null.
    TVarParameter* Param(int32_t k) const;

    int32_t AssignIndexes();
    void Instantiate(TEnvironment& env, Locality locality);
    void BindAll(TEnvironment& env, Locality locality);

    void Print(std::ostream& os) const;

protected:
    void LoadVariables(TSimpleIStream& in);
    int SaveVariables(TSimpleOStream& out) const;
    // The checks described above, with the first index of the record just read.
    void Validate(int32_t firstIndex) const;
};

class TLocalVarTable : public TVarTable {
public:
    int32_t firstIndex = 0;

    // Holds one TVarReturn of type NoType.
    TLocalVarTable();
    TLocalVarTable(const TLocalVarTable& other) = default;
    TLocalVarTable& operator=(const TLocalVarTable& other) = default;

    // u32 count, tagged records, int32 slot count, int32 first index.
    void Load(TSimpleIStream& in) override;
    int Save(TSimpleOStream& out) const override;
    int32_t FirstIndex() const override { return firstIndex; }
    // Whether a caller must push a result slot: the first variable is a TVarReturn of a type other than
    // NoType (a NoType return never addresses its slot).
    bool ReturnsValue() const;
    // How many entries a call puts below the frame: result slot (when ReturnsValue), parameters, count.
    int32_t EntriesBelowFrame() const;
};

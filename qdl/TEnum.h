// The enumerations of the QDL language model and their printed texts.
//
// Contract:
// - Every enumeration is stored as int32 in memory and in report files. The enums have a fixed int32
//   underlying type, so a field read from a file may hold any number (even one outside the table): such
//   a value is legal to keep and compare, and TEnum::Print rejects it with TExNotFound.
// - The enumerations are scoped (BasicType::Numeric, Locality::Object): their enumerator names (String,
//   Point, Object, ...) are too common to put at global scope.
// - TEnum::Text returns the static text of a value; TEnum::Print writes it. Both throw TExNotFound with
//   the message "TEnum::Print (<enumeration>)" and the data "New ...?" for a value outside the table.
#pragma once

#include <cstdint>
#include <iosfwd>

// The kind of a QDL value. AnyType appears only in parameter signatures and as an operand kind.
enum class BasicType : int32_t {
    NoType = 0,  // an empty value; also the type of a method without result
    String = 1,  // TStr
    Numeric = 2, // double
    Point = 3,   // TVector
    Rect = 4,    // TRect
    Flag = 5,    // TFlag
    IndexId = 6, // TId
    AnyType = 7, // never the kind of a value
};

enum class PassingMode : int32_t { ByValue = 0, ByReference = 1 };
enum class StorageType : int32_t { VARIABLE = 0, FIELD = 1, CONSTANT = 2 };
enum class Visibility : int32_t { Export = 0, Transfer = 1, Local = 2 };
// Global addresses from the bottom of a node's stack, Object from the running method's frame base.
// Trap is a name only.
enum class Locality : int32_t { Global = 0, Object = 1, Trap = 2 };
enum class Operator : int32_t {
    Add = 0,
    Sub = 1,
    Mul = 2,
    Div = 3,
    Neg = 4, // unary minus; prints like Sub
    Not = 5,
    Or = 6,
    And = 7,
    LT = 8,
    LE = 9,
    GT = 10,
    GE = 11,
    EQ = 12,
    NE = 13,
    Assign = 14,
    Return = 15,
};

struct TEnum {
    static const char* Text(BasicType v);   // "NoType", "String", ..., "AnyType"
    static const char* Text(PassingMode v); // "ByValue", "ByReference"
    static const char* Text(StorageType v); // "VARIABLE", "FIELD   ", "CONSTANT"
    static const char* Text(Visibility v);  // "Export  ", "Transfer", "Local   "
    static const char* Text(Locality v);    // "Global", "Object", "Trap"
    static const char* Text(Operator v);    // "'+'", "'-'", ... "'RETURN'"

    template <class E> static std::ostream& Print(std::ostream& os, E v);
};

// The name of a kind for error messages. Unlike TEnum::Text it never throws (a message about a bad file
// must not fail while it is being built): a number outside the table gives "UnknownType".
const char* BasicTypeName(BasicType kind);

#include <ostream>

template <class E> std::ostream& TEnum::Print(std::ostream& os, E v) {
    return os << Text(v);
}

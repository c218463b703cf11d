/*
 * Turns an enumeration value into its fixed text by using the stored int32 as an index into a
 * static table. The Text overloads share one range-checked lookup that throws, while BasicTypeName
 * reads the BasicType table with a check of its own and falls back to a fixed word. The order of
 * the texts must therefore follow the enumerator numbers in the header.
 */
#include "qdl/TEnum.h"

#include "qdl/TExQdl.h"

namespace {

// Looks v up in a table of texts; outside it throws the enumeration's TExNotFound.
template <size_t N>
const char* Lookup(const char* const (&texts)[N], int32_t v, const char* message, const char* data) {
    // N is deduced from the array, so the accepted range follows the length of the table: among
    // the three localities 2 gives "Trap", while 3 and -1 throw.
    if (v < 0 || static_cast<size_t>(v) >= N)
        throw TExNotFound(message, data);
    return texts[v];
}

const char* const kBasicType[] = {"NoType", "String", "Numeric", "Point",
                                  "Rect",   "Flag",   "IndexId", "AnyType"};
const char* const kPassingMode[] = {"ByValue", "ByReference"};
const char* const kStorageType[] = {"VARIABLE", "FIELD   ", "CONSTANT"};
const char* const kVisibility[] = {"Export  ", "Transfer", "Local   "};
const char* const kLocality[] = {"Global", "Object", "Trap"};
const char* const kOperator[] = {"'+'", "'-'",  "'*'", "'/'",  "'-'",  "'NOT'", "'OR'", "'AND'",
                                 "'<'", "'<='", "'>'", "'>='", "'=='", "'<>'",  "':='", "'RETURN'"};

} // namespace

const char* TEnum::Text(BasicType v) {
    return Lookup(kBasicType, static_cast<int32_t>(v), "TEnum::Print (BasicType)", "New Type?");
}
const char* TEnum::Text(PassingMode v) {
    return Lookup(kPassingMode, static_cast<int32_t>(v), "TEnum::Print (PassingMode)", "New Mode?");
}
const char* TEnum::Text(StorageType v) {
    return Lookup(kStorageType, static_cast<int32_t>(v), "TEnum::Print (StorageType)", "New Type?");
}
const char* TEnum::Text(Visibility v) {
    return Lookup(kVisibility, static_cast<int32_t>(v), "TEnum::Print (Visibility)", "New Visibility?");
}
const char* TEnum::Text(Locality v) {
    return Lookup(kLocality, static_cast<int32_t>(v), "TEnum::Print (Locality)", "New Locality?");
}
const char* TEnum::Text(Operator v) {
    return Lookup(kOperator, static_cast<int32_t>(v), "TEnum::Print (Operator)", "New Operator?");
}

const char* BasicTypeName(BasicType kind) {
    int32_t v = static_cast<int32_t>(kind);
    // The bound 8 is written out here and must be changed together with the length of kBasicType.
    return v >= 0 && v < 8 ? kBasicType[v] : "UnknownType";
}

/*
 * Text captures the virtual Print, so overriding Print changes both.
 */
#include "core/OEBase.h"

std::ostream& OEBase::Print(std::ostream& os) const {
    return os << "GENERIC ERROR";
}

TStr OEBase::Text() const {
    TStr text("");
    TStrStream s(&text);
    Print(s);
    return text;
}

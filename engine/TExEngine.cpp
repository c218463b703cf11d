/*
 * Prints a placement error as a fixed prefix followed by its message.
 */
#include "engine/TExEngine.h"

std::ostream& TExPlaceError::Print(std::ostream& os) const {
    return os << "Error placing nodes: " << message_;
}

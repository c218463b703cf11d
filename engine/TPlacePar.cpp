/*
 * Formats placement parameters and results for the trace, with flags as 0 or 1 and no line end, so
 * they fit inside a longer line.
 */
#include "engine/TPlacePar.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const TPlacePar& par) {
    return out << "PLACEPAR Size:" << par.Size << " FirstPassEver:" << par.FirstPassEver
               << " FirstPassOfPage:" << par.FirstPassOfPage << " CurrPass:" << par.CurrPass
               << " IsPrinting:" << (par.IsPrinting() ? 1 : 0);
}

// Stalled is followed by "=", the other fields by ":"; anything that parses traces must allow for
// both.
std::ostream& operator<<(std::ostream& out, const TPlaceRet& ret) {
    return out << "PLACERET Rect:" << ret.Rect << " Changed:" << (ret.Has(TPlaceRet::Changed) ? 1 : 0)
               << " Done:" << (ret.Has(TPlaceRet::Done) ? 1 : 0)
               << " NeedMore:" << (ret.Has(TPlaceRet::NeedMore) ? 1 : 0)
               << " Stalled=" << (ret.Has(TPlaceRet::Stalled) ? 1 : 0);
}

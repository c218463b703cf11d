/*
 * Prints the tab settings and finds the tab position after x, from the custom stops first and the
 * default grid otherwise.
 */
#include "canvas/text/TDTFormat.h"

#include <climits>

void TDTFormatTabbed::Dump(std::ostream& os) const {
    os << "Default tab: " << defaultTab_;
    if (!tabStops_.empty()) {
        os << " Custom tabs: ";
        for (size_t i = 0; i < tabStops_.size(); ++i)
            os << (i ? ", " : "") << tabStops_[i];
    }
    os << '\n';
}

int TDTFormatTabbed::NextTab(int x) const {
    bool found = false;
    int best = 0;
    for (int stop : tabStops_) {
        if (stop > x && (!found || stop < best)) {
            best = stop;
            found = true;
        }
    }
    if (found)
        return best;
    if (defaultTab_ <= 0)
        return x; // no grid to move to; never divide by it
    // With a default tab of 2000, x 4500 and x 4000 both give 6000; the product is formed in 64
    // bits so that it cannot overflow.
    const int64_t next = int64_t(defaultTab_) * (int64_t(x) / defaultTab_ + 1);
    return next > INT_MAX ? INT_MAX : int(next);
}

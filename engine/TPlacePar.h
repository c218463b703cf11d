// TPlacePar and TPlaceRet: what the placement engine hands a node and what the node gives back.
//
// Contract:
// - Plain values, copied freely. TPlacePar does not own its canvas: the measuring device in measuring
//   runs, the page's recorder in the final run. A child gets a copy of its parent's parameters in which
//   only Size differs.
// - Pass numbers only grow during a layout run; the pagination loop refuses to go beyond the int32 range
//   instead of wrapping (TPageList).
// - The print texts are the placement trace's: "PLACEPAR Size:(x,y) FirstPassEver:n FirstPassOfPage:n
//   CurrPass:n IsPrinting:0" and "PLACERET Rect:{(x1,y1),(x2,y2)} Changed:b Done:b NeedMore:b Stalled=b".
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/TRect.h"
#include "core/TVector.h"

class TCanvas;

struct TPlacePar {
    static constexpr uint32_t IsPrintingBit = 0x01;

    TVector Size;              // the room offered to the node; undefined on construction
    TCanvas* canvas = nullptr; // not owned
    int32_t FirstPassEver = 0;
    int32_t FirstPassOfPage = 0;
    int32_t CurrPass = 0;
    uint32_t flags = 0; // bit 0 IsPrinting: always clear in this system's runs

    TPlacePar() = default;
    explicit TPlacePar(TCanvas* c) : canvas(c) {}

    bool IsPrinting() const { return (flags & IsPrintingBit) != 0; }
};

struct TPlaceRet {
    static constexpr uint32_t Changed = 0x01;  // layout or state differs from the previous placement
    static constexpr uint32_t Done = 0x02;     // nothing left to place in the subtree
    static constexpr uint32_t NeedMore = 0x04; // the node asks to be placed again before its children
    static constexpr uint32_t Stalled = 0x08;  // a node of the subtree asked for more too often

    TRect Rect; // undefined on construction
    uint32_t flags = 0;

    bool Has(uint32_t bit) const { return (flags & bit) != 0; }
    void Set(uint32_t bit) { flags |= bit; }
    void Clear(uint32_t bit) { flags &= ~bit; }
};

std::ostream& operator<<(std::ostream& out, const TPlacePar& par);
std::ostream& operator<<(std::ostream& out, const TPlaceRet& ret);

// TBCDataMatrix: Data Matrix (code type 4), encoded by libdmtx.
//
// Contract: Encode asks libdmtx for the ASCII scheme with module size 1 and margin 0 and keeps the
// symbol as modules (1 dark, 0 light), columns x rows, row after row from the top. The raw flag and the
// mode bits mean nothing here. When libdmtx cannot encode the text (or hands back an image of a shape
// we do not expect) Encode returns false and the symbol is empty: size 0 x 0, nothing drawn. Modules are
// squares of the wide width; no text is drawn. The libdmtx encoder is destroyed on every path.
#pragma once

#include "canvas/barcode/TBCBarBase.h"

#include <cstdint>
#include <vector>

class TBCDataMatrix : public TBCBarBase {
public:
    void GetSize(int* width, int* height) override;
    void Draw(TBCCanvas* canvas, int x, int y) override;
    bool Encode(const char* text, bool raw, int mode) override;
    void Dump(std::ostream& out) override {}

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // The module at column c of row r (row 0 at the top): true when dark.
    bool Dark(int c, int r) const { return modules_[static_cast<size_t>(r) * columns_ + c] != 0; }

private:
    std::vector<uint8_t> modules_;
    int columns_ = 0;
    int rows_ = 0;
};

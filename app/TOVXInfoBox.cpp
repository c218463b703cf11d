#include "app/TOVXInfoBox.h"

#include "app/ui/OrvexResources.h"
#include "app/ui/TKIVKeyList.h"
#include "app/ui/TKIVStrings.h"

void WritePageCount(TKIVKeyList& keys, const char* name, int value) {
    TStrStream out = keys.Stream(name);
    if (value > 0)
        out << value;
    else
        out << "-";
}

TOVXInfoBox::TOVXInfoBox() : TKIVObject(ObjectId, nullptr) {
    font_.Create("Arial", 16);
    SetPage(nullptr, 0, 0);
}

void TOVXInfoBox::SetPage(HWND window, int page, int pages) {
    TKIVKeyList keys;
    WritePageCount(keys, "PAGENUM", page);
    WritePageCount(keys, "PAGES", pages);
    text_ = TKIVStrings::Get(strPageNumber, &keys);
    HWND owner = window;
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc) {
        owner = nullptr;
        dc = GetDC(nullptr);
    }
    SIZE extent{0, 0};
    if (dc) {
        HGDIOBJ old = SelectObject(dc, font_.Handle());
        GetTextExtentPoint32A(dc, text_.c_str(), text_.Length(), &extent);
        if (old)
            SelectObject(dc, old);
        ReleaseDC(owner, dc);
    }
    width_ = extent.cx + 10;
    height_ = extent.cy + 4;
    dirty_ = true;
}

void TOVXInfoBox::SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
    dirty_ = true;
}

void TOVXInfoBox::Paint(HDC dc, int x, int y) {
    RECT box{x_ + x, y_ + y, x_ + x + width_, y_ + y + height_};
    HGDIOBJ old = SelectObject(dc, font_.Handle());
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF color = SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, text_.c_str(), text_.Length(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, color);
    SetBkMode(dc, mode);
    if (old)
        SelectObject(dc, old);
    TKIVObject::Paint(dc, x, y);
}

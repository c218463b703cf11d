// The stock objects of GetStockObject and the default selections of a new device context.
//
// Contract: MakeStockObjects runs once, from the handle tables' first use (platform/GdiObject.cpp), and
// registers every stock object as stock; StockObject then answers their handles (null for an index that
// names none). DefaultBitmap is the 1 x 1 bitmap a new memory context holds.
#pragma once

#include "platform/WinGdi.h"

void MakeStockObjects();
HGDIOBJ StockObject(int index);
HBITMAP DefaultBitmap();

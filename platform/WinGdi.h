// GDI structures, constants and functions, with the Windows names, meanings and field layouts.
//
// Contract:
// - LOGFONTA, TEXTMETRICA, DEVMODEA and the bitmap headers have the exact Windows layouts (sizes asserted
//   below): they are hashed and compared byte-wise by the font and printer code, and DIB headers and bits
//   are written by the image decoders directly, so never add or reorder fields.
// - HDC and the GDI object handles (HPEN, HBRUSH, HFONT, HBITMAP; HGDIOBJ for any of them) are opaque
//   values looked up in the tables of live handles (platform/GdiObject.h). A function given a handle that
//   is null, stale (deleted) or of the wrong kind fails the Windows way (0, FALSE or NULL, last error
//   ERROR_INVALID_HANDLE) and touches nothing. Handle values are never reused within a process.
// - Whoever obtained a device context releases it the Windows way: GetDC with ReleaseDC,
//   CreateCompatibleDC with DeleteDC; each refuses the other's contexts. Deleting a context never deletes
//   the objects selected into it: they stay the caller's.
// - Objects: DeleteObject of a stock object does nothing and succeeds. DeleteObject of a bitmap that is
//   selected into a context fails. A pen, brush or font deleted while selected loses its handle at once;
//   the context keeps drawing with it until another object replaces it.
// - Coordinates are logical units of the context's mapping mode (MM_TEXT: pixels, y down; MM_HIMETRIC:
//   0.01 mm, y up, scaled by the context's LOGPIXELSX/LOGPIXELSY). Drawing happens in device pixels,
//   points converted with LPtoDP's rounding; like Windows, rectangles exclude their right and bottom edge.
// - Text is 8-bit Windows-1252 in the ...A functions (codes 128-159 included) and UTF-16 in the ...W ones.
//   Fonts are TrueType faces found through fontconfig; their widths are the faces' own advances scaled to
//   the requested size without hinting, so every device measures a text alike.
#pragma once

#include "platform/WinTypes.h"

struct HDC__;
typedef HDC__* HDC;
typedef void* HGDIOBJ;
struct HPEN__;
typedef HPEN__* HPEN;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HFONT__;
typedef HFONT__* HFONT;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;

typedef DWORD COLORREF;
constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(BYTE(r)) | COLORREF(BYTE(g)) << 8 | COLORREF(BYTE(b)) << 16;
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE(c >> 8);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE(c >> 16);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
static_assert(sizeof(RECT) == 16);

struct SIZE {
    LONG cx;
    LONG cy;
};
static_assert(sizeof(SIZE) == 8);

constexpr int LF_FACESIZE = 32;
constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE]; // not necessarily terminated when all 32 bytes are used
};
static_assert(sizeof(LOGFONTA) == 60);

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    // 3 bytes of tail padding: 11 LONGs (44) + 9 BYTEs (53), rounded up to the LONG alignment.
};
static_assert(sizeof(TEXTMETRICA) == 56);

// The printer form of DEVMODE. Windows overlays the 16 bytes from dmOrientation to dmPrintQuality with
// display fields (dmPosition, dmDisplayOrientation, dmDisplayFixedOutput); only printers use this struct
// here, so the printer names are the only ones given.
struct DEVMODEA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength;
    SHORT dmPaperWidth;
    SHORT dmScale;
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmPrintQuality;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    union {
        DWORD dmDisplayFlags;
        DWORD dmNup;
    };
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156);

// DEVMODE dmFields bits: which of the printer fields hold a value.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
// dmOrientation values.
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;

// GetDeviceCaps indexes.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMMARKERS = 20;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int PDEVICESIZE = 26;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int SCALINGFACTORX = 114;
constexpr int SCALINGFACTORY = 115;
constexpr int VREFRESH = 116;
constexpr int DESKTOPVERTRES = 117;
constexpr int DESKTOPHORZRES = 118;
constexpr int BLTALIGNMENT = 119;

// TECHNOLOGY values.
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_RASCAMERA = 3;
constexpr int DT_CHARSTREAM = 4;
constexpr int DT_METAFILE = 5;
constexpr int DT_DISPFILE = 6;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment (SetTextAlign): one horizontal and one vertical choice.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Raster operations of BitBlt and StretchBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Brush styles and hatches.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0; // -----
constexpr int HS_VERTICAL = 1;   // |||||
constexpr int HS_FDIAGONAL = 2;  // \\\\\ (down from left to right)
constexpr int HS_BDIAGONAL = 3;  // ///// (up from left to right)
constexpr int HS_CROSS = 4;      // +++++
constexpr int HS_DIAGCROSS = 5;  // xxxxx

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // only x is used
    COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16);

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    uintptr_t lbHatch;
};

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// GetObjectType results.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

// Bitmaps.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: rows stored bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// Font weights, character sets, precisions and families.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
// tmPitchAndFamily bits. TMPF_FIXED_PITCH set means a variable-pitch font, as on Windows.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

constexpr int LF_FULLFACESIZE = 64;

struct ENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};

struct NEWTEXTMETRICA {
    TEXTMETRICA tm; // the Windows fields of the same names, in the same order
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

// EnumFontFamiliesExA's callback: return 0 to stop the enumeration. The LOGFONTA is the first member of an
// ENUMLOGFONTEXA and the TEXTMETRICA of a NEWTEXTMETRICA.
typedef int (*FONTENUMPROCA)(const LOGFONTA* font, const TEXTMETRICA* metric, DWORD fontType, LPARAM data);

// DrawTextA formats.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;

// Device contexts (platform/WinGdiDC.cpp).
int GetDeviceCaps(HDC dc, int index);
int GetMapMode(HDC dc);
// Returns the previous mode, or 0 (last error ERROR_INVALID_PARAMETER) for a mode outside MM_TEXT..
// MM_ANISOTROPIC, leaving the mode unchanged. Only MM_TEXT and MM_HIMETRIC scale; the other modes are
// kept and answered by GetMapMode, and convert like MM_TEXT.
int SetMapMode(HDC dc, int mode);
// Converts count points in place, rounding to the nearest unit.
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);
// A new memory context with the capabilities of dc (of the screen when dc is null) and a 1 x 1
// monochrome bitmap selected; given back with DeleteDC.
HDC CreateCompatibleDC(HDC dc);
// Deletes a device context made by CreateCompatibleDC.
BOOL DeleteDC(HDC dc);
// Pushes the whole drawing state (objects, colours, modes, mapping, clip, current position); returns the
// new depth, or 0 on failure. RestoreDC(dc, -n) goes back n states, RestoreDC(dc, n) to the state saved as
// number n; either discards the states above it. An index outside the saved states fails.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
// Intersects the clip region with a rectangle in logical units; returns NULLREGION, SIMPLEREGION or
// ERROR.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
// Nothing is batched: every call has drawn when it returns.
BOOL GdiFlush();

// Attributes (platform/WinGdiDC.cpp).
COLORREF SetTextColor(HDC dc, COLORREF color); // CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode); // 0 on failure
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align); // GDI_ERROR on failure
UINT GetTextAlign(HDC dc);
int SetStretchBltMode(HDC dc, int mode); // 0 on failure
int GetStretchBltMode(HDC dc);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);

// Objects (platform/WinGdiObjects.cpp).
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HGDIOBJ GetStockObject(int index);
// Selects a pen, brush, font or bitmap (memory contexts only; a bitmap selected into another context is
// refused) and returns the object it replaces, or null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
// BITMAP for bitmaps, LOGPEN for pens, LOGBRUSH for brushes, LOGFONTA for fonts; returns the bytes
// written, or the size needed when buffer is null; 0 on failure.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);

// Drawing (platform/WinGdiDraw.cpp). Rectangle, RoundRect and Polygon outline with the pen and fill with
// the brush.
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// A rectangle whose corners are quarters of an ellipse of width x height (logical units; at most the
// rectangle's own size). 0 for either gives square corners.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Polygon(HDC dc, const POINT* points, int count);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Bitmaps (platform/WinGdiBitmap.cpp). DIB sections of 24 and 32 bits per pixel, BI_RGB, in the Windows
// layout: rows padded to 4 bytes, bottom-up unless biHeight is negative, pixels blue, green, red
// (, reserved). *bits receives the pixel memory, owned by the bitmap and written by the caller directly.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Copies lines of bits described by info into the bitmap's rows from start on (counted from the bottom
// for bottom-up bits, from the top for top-down ones); returns the lines copied, 0 on failure.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
// COLORONCOLOR, BLACKONWHITE and WHITEONBLACK pick the nearest source pixel; HALFTONE interpolates.
// Negative extents mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

// AlphaBlend: dest = source x constant + dest x (1 - source alpha x constant), the source's pixels
// premultiplied (blue, green, red scaled by alpha) as Windows expects; without AC_SRC_ALPHA the source is
// opaque. Negative extents are refused.
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

// Fonts and text (platform/WinGdiText.cpp).
HFONT CreateFontIndirectA(const LOGFONTA* font);
// Reports the installed faces matching font->lfFaceName (every face when it is empty), one call per
// family and style; returns the callback's last result.
int EnumFontFamiliesExA(HDC dc, const LOGFONTA* font, FONTENUMPROCA callback, LPARAM data, DWORD flags);
// Copies the face of the selected font (terminated, cut to size); returns the characters copied with the
// terminator, or the length needed with it when name is null; 0 on failure.
int GetTextFaceA(HDC dc, int size, LPSTR name);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metric);
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// count -1: text is terminated. Returns the height of the text in logical units, 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);

// Enhanced metafiles (platform/WinGdiMetafile.cpp), held in memory as Cairo recording surfaces.
// - CreateEnhMetaFileA gives a context that answers GetDeviceCaps as the reference context did at its
//   creation (the screen's when reference is null) and records what is drawn on it in that device's
//   pixels. frame is the picture's rectangle in hundredths of a millimetre on the reference device (the
//   whole device when null); what is drawn outside it is not kept, as a page keeps nothing beyond its
//   edges. Only metafiles in memory are made: a file name fails with ERROR_NOT_SUPPORTED; an empty frame
//   fails with ERROR_INVALID_PARAMETER. The description is a label that nothing reads back.
// - CloseEnhMetaFile ends the recording and deletes the context; DeleteDC instead drops it unfinished.
// - PlayEnhMetaFile draws the picture with its frame mapped onto rect (logical units of dc): scaled as
//   vectors, so text and lines stay sharp at every zoom; dc's own state (objects, mapping mode) is not
//   touched. DeleteEnhMetaFile frees it; DeleteObject refuses it.
struct HENHMETAFILE__;
typedef HENHMETAFILE__* HENHMETAFILE;
constexpr DWORD OBJ_ENHMETADC = 12;
constexpr DWORD OBJ_ENHMETAFILE = 13;
HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);

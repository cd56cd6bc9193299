// The About box: the sponsor's picture drawn at the bottom-left of the client area on every
// paint with the classic mask-and-XOR blit, and the two link buttons that open the browser.
#include "settings/about_dialog_win32.h"

#include "assets/resource_ids.h"

#include <shellapi.h>

namespace {

// Owners of what one paint makes, so that every path releases all of it.

class PaintScope {
public:
    explicit PaintScope(HWND hWnd) : m_hWnd(hWnd), m_hDC(BeginPaint(hWnd, &m_paint)) {}
    ~PaintScope() { EndPaint(m_hWnd, &m_paint); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;          // the window being painted
    PAINTSTRUCT m_paint;  // filled by BeginPaint, given back to EndPaint
    HDC m_hDC;            // the paint's device context
};

class MemoryDC {
public:
    explicit MemoryDC(HDC hCompatible) : m_hDC(CreateCompatibleDC(hCompatible)) {}
    ~MemoryDC()
    {
        if (m_hDC)
            DeleteDC(m_hDC);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC; // the memory device context, deleted with its owner
};

class OwnedBitmap {
public:
    explicit OwnedBitmap(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}
    ~OwnedBitmap()
    {
        if (m_hBitmap)
            DeleteObject(m_hBitmap);
    }
    OwnedBitmap(const OwnedBitmap&) = delete;
    OwnedBitmap& operator=(const OwnedBitmap&) = delete;
    HBITMAP Get() const { return m_hBitmap; }

private:
    HBITMAP m_hBitmap; // the bitmap, deleted with its owner
};

// Selects an object into a device context and selects the old one back when it goes.
class Selection {
public:
    Selection(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(SelectObject(hDC, hObject)) {}
    ~Selection()
    {
        if (m_hOld)
            SelectObject(m_hDC, m_hOld);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC m_hDC;       // the context the object went into
    HGDIOBJ m_hOld;  // what it held before
};

// Sets a device context's background and text colours and puts the old ones back when it goes.
class ColourScope {
public:
    ColourScope(HDC hDC, COLORREF background, COLORREF text)
        : m_hDC(hDC), m_oldBackground(SetBkColor(hDC, background)), m_oldText(SetTextColor(hDC, text))
    {
    }
    ~ColourScope()
    {
        SetBkColor(m_hDC, m_oldBackground);
        SetTextColor(m_hDC, m_oldText);
    }
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

private:
    HDC m_hDC;                 // the context whose colours were changed
    COLORREF m_oldBackground;  // its background colour before
    COLORREF m_oldText;        // its text colour before
};

SIZE BitmapSize(HBITMAP hBitmap)
{
    BITMAP info = {};
    GetObjectA(hBitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

BOOL OnPaint(HWND hDialog)
{
    PaintScope paint(hDialog);
    OwnedBitmap picture(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAboutBitmapId)));
    RECT client;
    GetClientRect(hDialog, &client);
    const SIZE size = BitmapSize(picture.Get());
    // The picture's bottom edge on the client area's bottom edge, at its left edge.
    DrawTransparentBitmap(paint.Get(), picture.Get(), client.bottom - size.cy - client.top);
    return FALSE;
}

void OpenLink(HWND hDialog, const char* pszAddress)
{
    ShellExecuteA(hDialog, "open", pszAddress, nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL OnCommand(HWND hDialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_MAKER_LINK:
        OpenLink(hDialog, MAKER_LINK);
        break;
    case IDC_SPONSOR_LINK:
        OpenLink(hDialog, SPONSOR_LINK);
        break;
    case IDOK:
    case IDCANCEL: // the close box and the Escape key; the box has no Cancel button
        EndDialog(hDialog, LOWORD(wParam));
        break;
    default:
        break;
    }
    return TRUE;
}

} // namespace

INT_PTR CALLBACK AboutDialogProc(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM)
{
    switch (nMessage) {
    case WM_PAINT:
        return OnPaint(hDialog);
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        return OnCommand(hDialog, wParam);
    default:
        return FALSE;
    }
}

void DrawTransparentBitmap(HDC hTarget, HBITMAP hBitmap, int nY)
{
    MemoryDC image(hTarget);
    MemoryDC mask(hTarget);
    const SIZE size = BitmapSize(hBitmap);
    OwnedBitmap maskBitmap(CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
    {
        // Left in reverse order at the end of this block: the selections, then the colours.
        ColourScope targetColours(hTarget, RGB(255, 255, 255), RGB(0, 0, 0));
        Selection imageSelection(image.Get(), hBitmap);
        Selection maskSelection(mask.Get(), maskBitmap.Get());
        // Colour to monochrome: pixels of the image's background colour become white (1), all
        // others black (0).
        SetBkColor(image.Get(), kAboutKeyColour);
        BitBlt(mask.Get(), 0, 0, size.cx, size.cy, image.Get(), 0, 0, SRCCOPY);
        // XOR, AND, XOR: the mask's white keeps the target's pixel (it becomes the target's white
        // background colour), its black clears it (the black text colour), and the second XOR
        // leaves the target unchanged under the key and the image everywhere else.
        BitBlt(hTarget, 0, nY, size.cx, size.cy, image.Get(), 0, 0, SRCINVERT);
        BitBlt(hTarget, 0, nY, size.cx, size.cy, mask.Get(), 0, 0, SRCAND);
        BitBlt(hTarget, 0, nY, size.cx, size.cy, image.Get(), 0, 0, SRCINVERT);
    }
}

// The About box (template 150): the saver's name and version, the credits, the sponsor's
// picture drawn on a transparent background, and the maker's and the sponsor's web links.
#pragma once
#include <windows.h>

constexpr int kAboutDialogId = 150;
constexpr int kAboutBitmapId = 151;
constexpr COLORREF kAboutKeyColour = RGB(0, 128, 128); // the picture's transparent colour

// The procedure of template 150, opened by the configuration dialog's About button.
INT_PTR CALLBACK AboutDialogProc(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam);

// Draws the whole bitmap with its left edge at x = 0 and its top at nY, leaving the target as
// it was wherever the bitmap has exactly the key colour.
void DrawTransparentBitmap(HDC hTarget, HBITMAP hBitmap, int nY);

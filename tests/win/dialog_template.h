// Reads a dialog template of the executable's resources (the extended form that the resource
// script makes) into plain records, so that tests and probes can compare templates across
// languages and with what the running dialog shows.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct TemplateControl {
    std::wstring className; // "Button", "Static", "ComboBox" or the class name given
    std::wstring text;      // the caption, or "#<n>" for an ordinal such as an icon's id
    DWORD nStyle = 0;       // style bits
    DWORD nExStyle = 0;     // extended style bits
    int nId = 0;            // control id (-1 for none)
    RECT rect = {};         // x, y, right, bottom in dialog units
};

struct DialogTemplate {
    bool bFound = false;          // false when the module has no such template
    DWORD nStyle = 0;             // the dialog's style bits
    DWORD nExStyle = 0;           // its extended style bits
    SIZE size = {};               // its size in dialog units
    std::wstring caption;         // its caption
    std::wstring fontFace;        // its font's face name
    WORD nFontPoints = 0;         // and size, weight, italic flag and character set
    WORD nFontWeight = 0;
    BYTE nFontItalic = 0;
    BYTE nFontCharset = 0;
    std::vector<TemplateControl> controls; // in template order, which is the tab order
};

namespace dialog_template_detail {

// Reads a string or an ordinal (0xFFFF then the number) and moves past it.
inline std::wstring ReadNameOrOrdinal(const WORD*& p, bool bClass)
{
    if (*p == 0xFFFF) {
        const WORD nOrdinal = p[1];
        p += 2;
        if (bClass) {
            static const wchar_t* const apszClasses[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar",
                                                         L"ComboBox"};
            if (nOrdinal >= 0x80 && nOrdinal <= 0x85)
                return apszClasses[nOrdinal - 0x80];
        }
        return L"#" + std::to_wstring(nOrdinal);
    }
    std::wstring text(reinterpret_cast<const wchar_t*>(p));
    p += text.size() + 1;
    return text;
}

inline const WORD* AlignToDword(const WORD* p, const void* pStart)
{
    const size_t nOffset = reinterpret_cast<const BYTE*>(p) - static_cast<const BYTE*>(pStart);
    return reinterpret_cast<const WORD*>(static_cast<const BYTE*>(pStart) + ((nOffset + 3) & ~size_t{3}));
}

inline DWORD ReadDword(const WORD*& p)
{
    const DWORD n = p[0] | static_cast<DWORD>(p[1]) << 16;
    p += 2;
    return n;
}

} // namespace dialog_template_detail

// Template nId in exactly that language (no fallback) from the module.
inline DialogTemplate ReadDialogTemplate(HMODULE hModule, int nId, LANGID nLanguage)
{
    using namespace dialog_template_detail;
    DialogTemplate dialog;
    HRSRC hResource = FindResourceExW(hModule, reinterpret_cast<LPCWSTR>(RT_DIALOG), MAKEINTRESOURCEW(nId), nLanguage);
    const void* pStart = hResource ? LockResource(LoadResource(hModule, hResource)) : nullptr;
    const WORD* p = static_cast<const WORD*>(pStart);
    if (!p || p[0] != 1 || p[1] != 0xFFFF) // only the extended form
        return dialog;
    dialog.bFound = true;
    p += 2;
    ReadDword(p); // help id
    dialog.nExStyle = ReadDword(p);
    dialog.nStyle = ReadDword(p);
    const int nControls = *p++;
    p += 2; // x, y
    dialog.size = {static_cast<short>(p[0]), static_cast<short>(p[1])};
    p += 2;
    ReadNameOrOrdinal(p, false); // menu
    ReadNameOrOrdinal(p, false); // class
    dialog.caption = ReadNameOrOrdinal(p, false);
    if (dialog.nStyle & (DS_SETFONT | DS_SHELLFONT)) {
        dialog.nFontPoints = *p++;
        dialog.nFontWeight = *p++;
        dialog.nFontItalic = LOBYTE(*p);
        dialog.nFontCharset = HIBYTE(*p++);
        dialog.fontFace = ReadNameOrOrdinal(p, false);
    }
    for (int i = 0; i < nControls; ++i) {
        p = AlignToDword(p, pStart);
        TemplateControl control;
        ReadDword(p); // help id
        control.nExStyle = ReadDword(p);
        control.nStyle = ReadDword(p);
        const short* pRect = reinterpret_cast<const short*>(p);
        control.rect = {pRect[0], pRect[1], pRect[0] + pRect[2], pRect[1] + pRect[3]};
        p += 4;
        control.nId = static_cast<int>(ReadDword(p));
        control.className = ReadNameOrOrdinal(p, true);
        control.text = ReadNameOrOrdinal(p, false);
        const WORD nExtra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + nExtra);
        dialog.controls.push_back(control);
    }
    return dialog;
}

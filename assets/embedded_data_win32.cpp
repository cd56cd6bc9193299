// The embedded files on Windows: resources of the program's own module, by type and integer id.
#include "assets/embedded_data.h"

#include <windows.h>

EmbeddedData FindEmbeddedData(const char* pszType, int nId)
{
    EmbeddedData data;
    HRSRC hInfo = FindResourceA(nullptr, MAKEINTRESOURCEA(nId), pszType);
    HGLOBAL hData = hInfo ? LoadResource(nullptr, hInfo) : nullptr;
    const void* pBytes = hData ? LockResource(hData) : nullptr;
    if (!pBytes)
        return data;
    data.pBytes = static_cast<const uint8_t*>(pBytes);
    data.nSize = SizeofResource(nullptr, hInfo);
    return data;
}

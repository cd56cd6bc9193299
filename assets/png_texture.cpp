// An embedded "PNG" resource to a texture, through a short-lived temporary file.
#include "assets/png_texture.h"

#include "assets/temp_names.h"

#include <cstdio>
#include <cstring>
#include <windows.h>
#include <GL/gl.h>

#ifndef GL_CLAMP
#define GL_CLAMP 0x2900
#endif

namespace {

constexpr size_t kMaxUniqueNameDirectory = MAX_PATH - 14;

} // namespace

unsigned int LoadPngTexture(uint16_t nResourceId, int nMode)
{
    pngSetStandardOrientation(1);

    HRSRC hInfo = FindResourceA(nullptr, MAKEINTRESOURCEA(nResourceId), "PNG");
    HGLOBAL hData = hInfo ? LoadResource(nullptr, hInfo) : nullptr;
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (!pData)
        return 0;
    const DWORD nSize = SizeofResource(nullptr, hInfo);

    // The decoder reads from a stream, so the bytes take a detour through a temporary file that
    // the system keeps in its cache ("T") and deletes when the stream is closed ("D").
    char szDirectory[kTempNameSize];
    const DWORD nDirectory = GetTempPathA(kTempNameSize, szDirectory);
    // NOTE: a result larger than the buffer means the path did not fit and nothing was written.
    if (nDirectory == 0 || nDirectory >= kTempNameSize)
        lstrcpynA(szDirectory, ".", kTempNameSize);

    // Unique names are made only in directories of at most MAX_PATH - 14 characters, where the
    // name and its NUL fit the buffer. Past that, GetTempFileNameA fails on Windows, but Wine
    // returns success with a cut name that lacks its NUL.
    char szName[kTempNameSize];
    const bool bUnique = std::strlen(szDirectory) <= kMaxUniqueNameDirectory &&
                         GetTempFileNameA(szDirectory, "mvx", 0, szName) != 0;
    if (!bUnique)
        BuildFallbackTempName(szDirectory, szName, kTempNameSize);

    FILE* pFile = szName[0] ? std::fopen(szName, "w+bTD") : nullptr;
    if (!pFile && bUnique)
        DeleteFileA(szName); // the empty file that the system made for the unique name
    if (!pFile)
        pFile = std::fopen(kSecondFallbackTempName, "w+bTD");
    if (!pFile)
        return 0;

    std::fwrite(pData, 1, nSize, pFile);
    std::rewind(pFile);
    const unsigned int nTexture = pngBindF(pFile, 0, nMode, nullptr, GL_CLAMP, GL_LINEAR, GL_LINEAR);
    std::fclose(pFile);
    return nTexture;
}

// The picture stream on Windows: the bytes take a detour through a short-lived temporary file
// that the system keeps in its cache ("T") and deletes when the stream is closed ("D").
#include "assets/picture_stream.h"

#include "assets/embedded_data.h"
#include "assets/temp_names.h"

#include <cstring>
#include <windows.h>

namespace {

constexpr size_t kMaxUniqueNameDirectory = MAX_PATH - 14;

} // namespace

FILE* OpenPictureStream(uint16_t nId)
{
    const EmbeddedData data = FindEmbeddedData("PNG", nId);
    if (!data.pBytes)
        return nullptr;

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
        return nullptr;

    std::fwrite(data.pBytes, 1, data.nSize, pFile);
    std::rewind(pFile);
    return pFile;
}

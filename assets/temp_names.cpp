// The fallback name of the image loader's temporary file.
#include "assets/temp_names.h"

#include <cstring>

bool BuildFallbackTempName(const char* pszDirectory, char* pszName, size_t nSize)
{
    static const char kFileName[] = "Mavrex.tmp";
    if (nSize == 0)
        return false;
    // Emptied before the size check, because OpenPictureStream ignores the return value and tests
    // the first character instead.
    pszName[0] = '\0';
    const size_t nDirectory = std::strlen(pszDirectory);
    const bool bSeparator = nDirectory == 0 || pszDirectory[nDirectory - 1] != '\\';
    // For "C:\Temp" this is 7 + 1 + 11 = 19 bytes, the 11 being the file name with its NUL.
    const size_t nNeeded = nDirectory + (bSeparator ? 1 : 0) + sizeof kFileName; // NUL included
    if (nNeeded > nSize)
        return false;
    std::memcpy(pszName, pszDirectory, nDirectory);
    size_t nAt = nDirectory;
    if (bSeparator)
        pszName[nAt++] = '\\';
    std::memcpy(pszName + nAt, kFileName, sizeof kFileName);
    return true;
}

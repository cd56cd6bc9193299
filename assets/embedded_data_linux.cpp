// The embedded files on Linux: the committed pictures and sounds linked into the program. The
// build writes the table (cmake/embedded_files.cmake) from the "PNG" and "WAVE" lines of
// assets/embedded_files.rc, which the Windows resource script includes, so that both platforms
// embed the same files under the same ids.
#include "assets/embedded_data.h"

#include <cstring>

namespace {

// One file of the generated table; the layout is the one the generated assembly lays down.
struct EmbeddedFile {
    const char* pszType;  // "PNG" or "WAVE"
    const uint8_t* pBegin;
    const uint8_t* pEnd;
    int64_t nId;
};

} // namespace

extern "C" const EmbeddedFile g_aEmbeddedFiles[];
extern "C" const int64_t g_nEmbeddedFileCount;

EmbeddedData FindEmbeddedData(const char* pszType, int nId)
{
    EmbeddedData data;
    for (int64_t i = 0; i < g_nEmbeddedFileCount; ++i) {
        const EmbeddedFile& file = g_aEmbeddedFiles[i];
        if (file.nId != nId || std::strcmp(file.pszType, pszType) != 0)
            continue;
        data.pBytes = file.pBegin;
        data.nSize = static_cast<size_t>(file.pEnd - file.pBegin);
        break;
    }
    return data;
}

// The picture stream on Linux: a read-only stream over the embedded bytes themselves.
#include "assets/picture_stream.h"

#include "assets/embedded_data.h"

FILE* OpenPictureStream(uint16_t nId)
{
    const EmbeddedData data = FindEmbeddedData("PNG", nId);
    if (!data.pBytes || data.nSize == 0)
        return nullptr;
    // Opened for reading only, so the stream never writes to the program's own bytes.
    return fmemopen(const_cast<uint8_t*>(data.pBytes), data.nSize, "rb");
}

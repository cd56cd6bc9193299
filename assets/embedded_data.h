// The files built into the program by id: the pictures ("PNG") and the sounds ("WAVE"). Each
// platform keeps them its own way (embedded_data_<platform>.cpp, chosen by the build); the
// bytes live as long as the process.
#pragma once
#include <cstddef>
#include <cstdint>

struct EmbeddedData {
    const uint8_t* pBytes = nullptr; // null when there is no such file
    size_t nSize = 0;
};

// The embedded file of this type ("PNG" or "WAVE") and id; empty when it is missing.
EmbeddedData FindEmbeddedData(const char* pszType, int nId);

// Names of the short-lived file that carries an embedded image to the PNG decoder.
#pragma once
#include <cstddef>

constexpr size_t kTempNameSize = 261; // MAX_PATH + 1: the NUL included

// The first fallback name: the directory, a '\' unless it already ends in one, "Mavrex.tmp".
// False, with an empty buffer, when the name does not fit: a cut name could point elsewhere.
bool BuildFallbackTempName(const char* pszDirectory, char* pszName, size_t nSize);

constexpr const char* kSecondFallbackTempName = "VnResMan.tmp";

// The sounds: the 12 WAVE files.
#pragma once
#include <string>

// Writes every sound into soundDir; with a docsDir also docs/sounds.png.
bool GenerateSounds(const std::string& soundDir, const std::string& docsDir);

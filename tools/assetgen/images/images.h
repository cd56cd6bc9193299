// The pictures: the 16 PNG images, the About bitmap and the icon.
#pragma once
#include <string>

// Writes every picture into artDir; with a docsDir also the contact sheet and composed clocks.
bool GenerateImages(const std::string& artDir, const std::string& docsDir);

// Writing and reading back the picture files: PNG (grey, RGB, RGBA, palette with a
// quantised palette), the 4-bit Windows bitmap and the icon file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

enum PngKind { kGrey = 0, kRgb = 2, kPalette = 3, kRgba = 6 };

// A decoded picture as it went into (or came back from) a file.
struct Pixels {
    int w = 0, h = 0;
    PngKind kind = kRgb;
    std::vector<uint8_t> data;     // grey: 1, RGB: 3, RGBA: 4 bytes per pixel; palette: indices
    std::vector<uint8_t> palette;  // RGB triples for kPalette
    // The pixel as RGBA whatever the kind.
    void rgba(int x, int y, uint8_t out[4]) const;
};

// Quantises straight RGB (3 bytes per pixel) to a 256-entry palette. Pixels flagged in
// forceBlack get a palette entry that is exactly black.
Pixels quantise(const std::vector<uint8_t>& rgb, int w, int h, float dither, int colours,
                const std::vector<uint8_t>* forceBlack);

bool writePng(const std::string& path, const Pixels& px);
bool readPng(const std::string& path, Pixels& px);

// 4-bit uncompressed Windows bitmap; indices 0..15 into a 16-entry palette.
bool writeBmp4(const std::string& path, int w, int h, const std::vector<uint8_t>& idx,
               const std::vector<uint8_t>& paletteRgb);

// One image of an icon file: colour image (indices or BGR) and a transparency mask.
struct IconImage {
    int size = 0;
    int bpp = 0;                   // 4, 8 or 24
    std::vector<uint8_t> pixels;   // indices (4/8 bpp) or RGB triples (24 bpp), top row first
    std::vector<uint8_t> palette;  // RGB triples, 16 or 256 entries
    std::vector<uint8_t> transparent;  // 1 where the desktop shows through
};
bool writeIco(const std::string& path, const std::vector<IconImage>& images);

}  // namespace art

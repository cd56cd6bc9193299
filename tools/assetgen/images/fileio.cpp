/*
 * Reads and writes 8-bit PNG files, reduces RGB pictures to a palette, and builds 4-bit BMP and
 * multi-image ICO files byte by byte. Pixels is the common carrier: quantise and readPng fill it,
 * rgba looks up one pixel in whichever layout it has, and writePng stores it. The BMP and ICO
 * writers share the little-endian, header, palette and row helpers, and assemble the whole file in
 * memory before writeFile touches the disk. File functions report failure as false; quantise does
 * so by returning no pixel data.
 */
#include "images/fileio.h"

#include <libimagequant.h>
#include <png.h>

#include <cstdio>
#include <cstring>

namespace art {

// Gives one straight RGBA pixel; layouts without alpha come out opaque. x and y are not checked
// against the size.
void Pixels::rgba(int x, int y, uint8_t out[4]) const
{
    size_t i = size_t(y) * w + x;
    switch (kind) {
    case kGrey:
        out[0] = out[1] = out[2] = data[i];
        out[3] = 255;
        break;
    case kRgb:
        std::memcpy(out, &data[i * 3], 3);
        out[3] = 255;
        break;
    case kRgba:
        std::memcpy(out, &data[i * 4], 4);
        break;
    case kPalette:
        std::memcpy(out, &palette[size_t(data[i]) * 3], 3);
        out[3] = 255;
        break;
    }
}

// Maps RGB to at most the given number of colours, plus a black slot if needed. forceBlack, if
// given, has an entry per pixel, and non-zero ones end up pure black. On failure the size is set
// but data and palette are empty.
Pixels quantise(const std::vector<uint8_t>& rgb, int w, int h, float dither, int colours,
                const std::vector<uint8_t>* forceBlack)
{
    // libimagequant takes RGBA and reads this buffer in place, so it must outlive img.
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        std::memcpy(&rgba[i * 4], &rgb[i * 3], 3);
        rgba[i * 4 + 3] = 255;
    }
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, colours);
    liq_set_speed(attr, 1);
    liq_image* img = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
    // Asks for pure black in the palette, for the forced pixels below.
    liq_image_add_fixed_color(img, liq_color{0, 0, 0, 255});
    liq_result* res = nullptr;
    Pixels px;
    px.w = w;
    px.h = h;
    px.kind = kPalette;
    if (liq_image_quantize(img, attr, &res) != LIQ_OK) {
        liq_image_destroy(img);
        liq_attr_destroy(attr);
        return px;
    }
    // Dithering and gamma have to be set before the remap for them to count.
    liq_set_dithering_level(res, dither);
    liq_set_output_gamma(res, 0.45455);
    px.data.resize(size_t(w) * h);
    liq_write_remapped_image(res, img, px.data.data(), px.data.size());
    // Fetched after remapping, which can still adjust the colours. The palette belongs to res, so
    // it is copied before res is destroyed.
    const liq_palette* pal = liq_get_palette(res);
    px.palette.assign(256 * 3, 0);
    int black = -1;
    for (unsigned i = 0; i < pal->count && i < 256; ++i) {
        px.palette[i * 3 + 0] = pal->entries[i].r;
        px.palette[i * 3 + 1] = pal->entries[i].g;
        px.palette[i * 3 + 2] = pal->entries[i].b;
        if (black < 0 && pal->entries[i].r == 0 && pal->entries[i].g == 0 && pal->entries[i].b == 0)
            black = int(i);
    }
    if (black < 0)
        black = pal->count < 256 ? int(pal->count) : 255;  // unused slots are black already
    std::memset(&px.palette[size_t(black) * 3], 0, 3);
    if (forceBlack)
        for (size_t i = 0; i < px.data.size(); ++i)
            if ((*forceBlack)[i])
                px.data[i] = uint8_t(black);
    liq_result_destroy(res);
    liq_image_destroy(img);
    liq_attr_destroy(attr);
    return px;
}

bool writePng(const std::string& path, const Pixels& px)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so later failures leave through this one cleanup
    // path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    int bpp = 1;
    switch (px.kind) {
    case kGrey: bpp = 1; break;
    case kRgb: bpp = 3; break;
    case kRgba: bpp = 4; break;
    case kPalette: bpp = 1; break;
    }
    // Row filters predict a byte from its neighbours, which suits colour samples but not palette
    // indices, whose numeric closeness means nothing.
    png_set_filter(png, 0, px.kind == kPalette ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    // The kind goes out as the PNG colour type number and readPng casts it back, so the values of
    // PngKind must stay equal to those numbers.
    png_set_IHDR(png, info, px.w, px.h, 8, int(px.kind), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Gamma times 100000, the same 0.45455 that quantise sets.
    png_set_gAMA_fixed(png, info, 45455);
    std::vector<png_color> pal;
    if (px.kind == kPalette) {
        pal.resize(px.palette.size() / 3);
        for (size_t i = 0; i < pal.size(); ++i) {
            pal[i].red = px.palette[i * 3];
            pal[i].green = px.palette[i * 3 + 1];
            pal[i].blue = px.palette[i * 3 + 2];
        }
        png_set_PLTE(png, info, pal.data(), int(pal.size()));
    }
    png_write_info(png, info);
    for (int y = 0; y < px.h; ++y)
        png_write_row(png, const_cast<png_bytep>(&px.data[size_t(y) * px.w * bpp]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may not be written until the close, so its result counts as well.
    return std::fclose(f) == 0;
}

// On false, px may already hold the new size, or more, so callers should not use it.
bool readPng(const std::string& path, Pixels& px)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    px.w = int(png_get_image_width(png, info));
    px.h = int(png_get_image_height(png, info));
    int ct = png_get_color_type(png, info);
    // Accepts grey, RGB, palette and RGBA at 8 bits. Grey with alpha, 16-bit and packed samples
    // are refused, which keeps a row at exactly w * bpp bytes.
    if (png_get_bit_depth(png, info) != 8 || (ct != 0 && ct != 2 && ct != 3 && ct != 6)) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    px.kind = PngKind(ct);
    int bpp = ct == 2 ? 3 : (ct == 6 ? 4 : 1);
    px.palette.clear();
    if (ct == 3) {
        png_colorp pal = nullptr;
        int n = 0;
        // The entries belong to info and must be copied before it is destroyed.
        png_get_PLTE(png, info, &pal, &n);
        for (int i = 0; i < n; ++i) {
            px.palette.push_back(pal[i].red);
            px.palette.push_back(pal[i].green);
            px.palette.push_back(pal[i].blue);
        }
    }
    px.data.assign(size_t(px.w) * px.h * bpp, 0);
    for (int y = 0; y < px.h; ++y)
        png_read_row(png, &px.data[size_t(y) * px.w * bpp], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

namespace {

// Low byte first, as BMP and ICO require: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& b)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

// BITMAPINFOHEADER
void infoHeader(std::vector<uint8_t>& b, int w, int h, int bpp, uint32_t imageBytes, int colours)
{
    put32(b, 40);
    put32(b, uint32_t(w));
    // A positive height means bottom-up rows, which is the order colourRows writes.
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, unsigned(bpp));
    put32(b, 0);  // BI_RGB
    put32(b, imageBytes);
    // Pixels per metre, about 72 per inch.
    put32(b, 2835);
    put32(b, 2835);
    put32(b, uint32_t(colours));
    put32(b, 0);
}

// Entries are stored as blue, green, red and a zero. A short palette is filled up with black, so
// the table has the length the header promises.
void palette(std::vector<uint8_t>& b, const std::vector<uint8_t>& rgb, int entries)
{
    for (int i = 0; i < entries; ++i) {
        size_t k = size_t(i) * 3;
        b.push_back(k + 2 < rgb.size() ? rgb[k + 2] : 0);
        b.push_back(k + 1 < rgb.size() ? rgb[k + 1] : 0);
        b.push_back(k < rgb.size() ? rgb[k] : 0);
        b.push_back(0);
    }
}

// Rows are padded to whole 4-byte units: 79 pixels at 4 bits are 316 bits, which round up to 40
// bytes.
int rowBytes(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// Bottom-up rows of indices or BGR triples.
void colourRows(std::vector<uint8_t>& b, int w, int h, int bpp, const std::vector<uint8_t>& px)
{
    int rb = rowBytes(w, bpp);
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(rb), 0);
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x;
            if (bpp == 4)
                row[size_t(x / 2)] |= uint8_t((px[i] & 15) << (x % 2 ? 0 : 4));
            else if (bpp == 8)
                row[size_t(x)] = px[i];
            else {
                row[size_t(x) * 3 + 0] = px[i * 3 + 2];
                row[size_t(x) * 3 + 1] = px[i * 3 + 1];
                row[size_t(x) * 3 + 2] = px[i * 3 + 0];
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
}

}  // namespace

bool writeBmp4(const std::string& path, int w, int h, const std::vector<uint8_t>& idx,
               const std::vector<uint8_t>& paletteRgb)
{
    uint32_t imageBytes = uint32_t(rowBytes(w, 4) * h);
    // File header, info header and 16 palette entries: 118 bytes before the pixels. A 79 x 94
    // picture adds 40 * 94 = 3760.
    uint32_t offBits = 14 + 40 + 16 * 4;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, offBits + imageBytes);
    put32(b, 0);
    put32(b, offBits);
    infoHeader(b, w, h, 4, imageBytes, 16);
    palette(b, paletteRgb, 16);
    colourRows(b, w, h, 4, idx);
    return writeFile(path, b);
}

// Encodes the images first, because the directory at the front needs their sizes and offsets.
bool writeIco(const std::string& path, const std::vector<IconImage>& images)
{
    std::vector<std::vector<uint8_t>> blobs;
    for (const IconImage& im : images) {
        std::vector<uint8_t> b;
        int colours = im.bpp == 4 ? 16 : (im.bpp == 8 ? 256 : 0);
        uint32_t xorBytes = uint32_t(rowBytes(im.size, im.bpp) * im.size);
        uint32_t andBytes = uint32_t(rowBytes(im.size, 1) * im.size);
        // The ICO format states double the height, since the transparency mask follows the colour
        // rows; the byte count covers both.
        infoHeader(b, im.size, im.size * 2, im.bpp, xorBytes + andBytes, colours);
        if (colours)
            palette(b, im.palette, colours);
        colourRows(b, im.size, im.size, im.bpp, im.pixels);
        int rb = rowBytes(im.size, 1);
        // One bit per pixel, bottom-up like the colours, where a set bit means transparent. The
        // leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        for (int y = im.size - 1; y >= 0; --y) {
            std::vector<uint8_t> row(size_t(rb), 0);
            for (int x = 0; x < im.size; ++x)
                if (im.transparent[size_t(y) * im.size + x])
                    row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            b.insert(b.end(), row.begin(), row.end());
        }
        blobs.push_back(b);
    }
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, unsigned(images.size()));
    // Data starts after the 6-byte header and 16 bytes per entry: 150 for nine images.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage& im = images[i];
        // A size of 256 wraps to 0, which is how the format writes it.
        out.push_back(uint8_t(im.size));
        out.push_back(uint8_t(im.size));
        out.push_back(uint8_t(im.bpp == 4 ? 16 : 0));
        out.push_back(0);
        put16(out, 1);
        put16(out, unsigned(im.bpp));
        put32(out, uint32_t(blobs[i].size()));
        put32(out, offset);
        offset += uint32_t(blobs[i].size());
    }
    // Must keep the order of the directory, whose offsets were added up in that order.
    for (const auto& b : blobs)
        out.insert(out.end(), b.begin(), b.end());
    return writeFile(path, out);
}

}  // namespace art

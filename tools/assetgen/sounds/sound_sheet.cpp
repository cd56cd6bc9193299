// Draws docs/sounds.png with cairo: one panel a sound, two columns. Each panel has a title
// line, the waveform (minimum and maximum per pixel column) and a spectrogram on a
// logarithmic frequency axis, with an absolute dBFS colour scale shared by all panels.
#include "sound_sheet.h"

#include <cairo.h>
#include <libimagequant.h>
#include <png.h>

#include <complex>
#include <cstdio>
#include <cstring>

namespace snd {
namespace {

// Turns a list of sounds into one palette PNG. DrawSoundSheet sizes a cairo surface from the
// number of entries and has DrawPanel paint each entry at its grid position, then hands the
// finished surface to WritePalettePng, which reduces it to a palette and passes rows of indices to
// libpng through WritePngRows. For the spectrogram, DrawPanel asks FrameSpectrum for one column of
// magnitudes at a time; that applies a window and runs the in-place radix-2 Fft, so frame lengths
// must be powers of two. HeatColour serves both the spectrogram and the colour bar, which keeps
// the legend true to the panels.
void Fft(std::vector<std::complex<double>>& a)
{
    size_t n = a.size();
    // Bit-reversal permutation: j counts in step with i but with its bits mirrored. For n = 8,
    // index 1 swaps with 4 and 3 with 6. Testing i < j swaps a pair once; swapping it again would
    // undo the work.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Butterfly passes join pairs of half-length transforms, doubling len until it reaches n. They
    // rely on the reordered input and overwrite it, so no second buffer is needed.
    for (size_t len = 2; len <= n; len <<= 1) {
        double ang = -2.0 * kPi / static_cast<double>(len);
        std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                // Both inputs are copied before either output is stored, since the outputs land in
                // the same two slots.
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Colour map from silence to full scale: black, deep blue, purple, orange, pale yellow.
void HeatColour(double v, double& r, double& g, double& b)
{
    // Each row is a position followed by red, green and blue. Positions must rise strictly from 0
    // to 1, because neighbouring differences are divisors and the clamp below relies on both ends.
    const double stops[][4] = {{0.00, 0.00, 0.00, 0.02}, {0.25, 0.10, 0.05, 0.35}, {0.50, 0.55, 0.10, 0.50},
                               {0.75, 0.95, 0.45, 0.15}, {1.00, 1.00, 0.97, 0.70}};
    v = std::min(1.0, std::max(0.0, v));
    for (int i = 0; i < 4; ++i) {
        if (v <= stops[i + 1][0]) {
            // Linear blend inside the segment. For v = 0.6 the segment runs from 0.50 to 0.75, so
            // u = 0.4 and red is 0.55 + 0.4 * 0.40 = 0.71.
            double u = (v - stops[i][0]) / (stops[i + 1][0] - stops[i][0]);
            r = stops[i][1] + u * (stops[i + 1][1] - stops[i][1]);
            g = stops[i][2] + u * (stops[i + 1][2] - stops[i][2]);
            b = stops[i][3] + u * (stops[i + 1][3] - stops[i][3]);
            return;
        }
    }
    r = g = b = 1.0;
}

// Panel geometry in pixels. The plot is 980 - 62 - 58 = 860 wide. Title, waveform, a gap of 6 and
// spectrogram take 26 + 72 + 6 + 210 = 314 of the 352 rows, leaving 38 for the time axis and the
// space below it.
constexpr int kColumnWidth = 980;
constexpr int kPanelHeight = 352;
constexpr int kMarginLeft = 62;
constexpr int kMarginRight = 58;
constexpr int kTitleHeight = 26;
constexpr int kWaveHeight = 72;
constexpr int kSpecHeight = 210;
// Levels at or below the floor get the darkest colour and levels at or above the top the palest.
// The sheet's caption and colour bar print these same constants.
constexpr double kFloorDb = -96.0;
constexpr double kTopDb = -6.0;
constexpr double kLowestHz = 50.0;

// Draws with the font face currently selected on cr, so callers choose the weight first. The y
// coordinate is the text's baseline, not its top.
void Text(cairo_t* cr, double x, double y, const std::string& s, double size, double r = 0.85, double g = 0.85,
          double b = 0.85)
{
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// Paints from top to bottom at the offset (x0, y0). The samples must not be empty, because the
// duration derived from them divides the time axis positions.
void DrawPanel(cairo_t* cr, double x0, double y0, const SheetEntry& e)
{
    const Signal& s = e.samples;
    double seconds = static_cast<double>(s.size()) / e.rate;
    int plotW = kColumnWidth - kMarginLeft - kMarginRight;
    double px = x0 + kMarginLeft;

    char title[256];
    std::snprintf(title, sizeof title, "%d  %s", e.id, e.name.c_str());
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Text(cr, px, y0 + 18, title, 16, 1.0, 0.92, 0.75);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    char info[256];
    std::snprintf(info, sizeof info, "%s, %.0f Hz, %.2f s   peak %.1f dBFS   RMS %.1f dBFS", e.format.c_str(), e.rate,
                  seconds, Db(Peak(s)), Db(Rms(s)));
    cairo_text_extents_t ext;
    // The extents depend on the current font size, so it must be set before measuring and equal
    // the size given to Text below; otherwise the right edge would not line up with the plot.
    cairo_set_font_size(cr, 12);
    cairo_text_extents(cr, info, &ext);
    Text(cr, px + plotW - ext.x_advance, y0 + 18, info, 12, 0.7, 0.7, 0.7);

    // Waveform: min and max of each pixel column, on a frame with the +-1 lines.
    double wy = y0 + kTitleHeight;
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.10);
    cairo_rectangle(cr, px, wy, plotW, kWaveHeight);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.3);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, px, wy + kWaveHeight / 2.0 + 0.5);
    cairo_rel_line_to(cr, plotW, 0);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.45, 0.85, 0.65);
    for (int c = 0; c < plotW; ++c) {
        // Integer division shares the samples out without gaps: with 3528 samples and 860 columns,
        // column 1 covers samples 4 to 7. The max keeps at least one sample in a column when there
        // are fewer samples than columns.
        size_t a = s.size() * c / plotW, b = std::max(a + 1, s.size() * (c + 1) / plotW);
        // Starting with the bounds crossed marks a column that met no sample, which the test after
        // the loop skips.
        double lo = 1.0, hi = -1.0;
        for (size_t i = a; i < b && i < s.size(); ++i) {
            lo = std::min(lo, s[i]);
            hi = std::max(hi, s[i]);
        }
        if (hi < lo)
            continue;
        // Screen y grows downwards, so +1 maps to the frame's top and -1 to its bottom. The bar is
        // at least one pixel high, which keeps silence visible as a line.
        double yHi = wy + kWaveHeight / 2.0 * (1.0 - hi), yLo = wy + kWaveHeight / 2.0 * (1.0 - lo);
        cairo_rectangle(cr, px + c, yHi, 1.0, std::max(1.0, yLo - yHi));
    }
    // The bars have collected in one path and are filled together here.
    cairo_fill(cr);
    Text(cr, x0 + 8, wy + 14, "+1", 10, 0.6, 0.6, 0.6);
    Text(cr, x0 + 8, wy + kWaveHeight - 4, "-1", 10, 0.6, 0.6, 0.6);

    // Spectrogram: one Hann-windowed frame per pixel column, rows on a log frequency axis.
    double sy = wy + kWaveHeight + 6;
    double nyquist = e.rate / 2.0;
    // The window grows with the sound, between 8 and 128 ms, trading time detail for frequency
    // detail. At 8012 Hz a 15.86 s melody hits the upper limit, about 1026 samples, so n becomes
    // 2048; a 0.28 s tick at 22050 Hz needs 177 and gets 256.
    double window = std::min(0.128, std::max(0.008, seconds / 90.0));
    size_t n = 16;
    while (static_cast<double>(n) < window * e.rate)
        n <<= 1;
    int w = plotW, h = kSpecHeight;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    // The axis spans from kLowestHz to half the sample rate, so its scale differs between panels
    // with different rates.
    double octaves = std::log2(nyquist / kLowestHz);
    for (int c = 0; c < w; ++c) {
        long centre = static_cast<long>((c + 0.5) * static_cast<double>(s.size()) / w);
        std::vector<double> mag = FrameSpectrum(s, centre, n);
        double binHz = e.rate / static_cast<double>(n);
        for (int r = 0; r < h; ++r) {
            // The row's upper and lower edge frequencies. Row 0 starts at the Nyquist frequency
            // and the last row ends at kLowestHz; neighbouring rows share an edge.
            double fTop = kLowestHz * std::pow(2.0, octaves * (h - r) / h);
            double fBot = kLowestHz * std::pow(2.0, octaves * (h - r - 1) / h);
            double b0 = fBot / binHz, b1 = fTop / binHz;
            double m = 0.0;
            // A row containing a whole bin takes the loudest one, so a narrow partial is not
            // averaged away. A row falling between two bins interpolates instead, which avoids
            // blank stripes at low frequencies. With bins 3.91 Hz apart, a row from bin position
            // 13.05 to 13.33 blends bins 13 and 14 with u about 0.19.
            if (std::floor(b1) > std::floor(b0)) {
                for (size_t k = static_cast<size_t>(std::ceil(b0)); k <= static_cast<size_t>(b1) && k < mag.size(); ++k)
                    m = std::max(m, mag[k]);
            } else {
                double bc = 0.5 * (b0 + b1);
                size_t k = static_cast<size_t>(bc);
                double u = bc - k;
                if (k + 1 < mag.size())
                    m = mag[k] * (1.0 - u) + mag[k + 1] * u;
            }
            // Maps decibels linearly to the colour range: -51 dBFS lies halfway between -96 and -6
            // and gives 0.5. HeatColour clamps the rest.
            double v = (Db(m) - kFloorDb) / (kTopDb - kFloorDb);
            double cr_, cg, cb;
            HeatColour(v, cr_, cg, cb);
            unsigned char* p = data + r * stride + c * 4;
            // RGB24 pixels are native 32-bit words with red in bits 16 to 23, so on a
            // little-endian machine blue comes first in memory. The fourth byte is unused by the
            // format.
            p[0] = static_cast<unsigned char>(cb * 255);
            p[1] = static_cast<unsigned char>(cg * 255);
            p[2] = static_cast<unsigned char>(cr_ * 255);
            p[3] = 255;
        }
    }
    // Cairo must be told that the pixels changed behind its back before the image is used as a
    // source.
    cairo_surface_mark_dirty(img);
    cairo_set_source_surface(cr, img, px, sy);
    cairo_paint(cr);
    // The source pattern set on cr holds its own reference, so only this function's one is
    // dropped.
    cairo_surface_destroy(img);

    // Frequency grid and labels.
    auto yOf = [&](double f) { return sy + h - h * std::log2(f / kLowestHz) / octaves; };
    const double grid[] = {100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    cairo_set_line_width(cr, 1.0);
    for (double f : grid) {
        // The list is ascending, so the first frequency beyond the axis ends the loop.
        if (f >= nyquist)
            break;
        // A one-pixel line centred on a half coordinate fills exactly one pixel row instead of
        // blurring over two.
        double y = std::floor(yOf(f)) + 0.5;
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_move_to(cr, px, y);
        cairo_rel_line_to(cr, w, 0);
        cairo_stroke(cr);
        char lab[16];
        if (f >= 1000)
            std::snprintf(lab, sizeof lab, "%gk", f / 1000);
        else
            std::snprintf(lab, sizeof lab, "%g", f);
        Text(cr, x0 + 8, y + 4, lab, 10, 0.6, 0.6, 0.6);
    }
    Text(cr, x0 + 8, sy + h - 2, "Hz", 10, 0.6, 0.6, 0.6);
    // Named pitches beside the spectrogram; labels too close to the previous one step right.
    double lastY = -100.0;
    int shift = 0;
    for (const SheetMark& m : e.marks) {
        double y = yOf(m.freq);
        // Close labels alternate between two columns. In an 8012 Hz panel G#4 and F#4 are about
        // 5.5 pixels apart, so F#4 steps right; E4 is again close and steps back; B3 is about 14
        // pixels away and stays in the first column.
        shift = (std::fabs(y - lastY) < 10.0) ? 1 - shift : 0;
        lastY = y;
        cairo_set_source_rgb(cr, 1.0, 0.92, 0.75);
        cairo_move_to(cr, px + w + 2, y);
        cairo_rel_line_to(cr, 8 + 22 * shift, 0);
        cairo_stroke(cr);
        Text(cr, px + w + 12 + 22 * shift, y + 4, m.label, 10, 1.0, 0.92, 0.75);
    }

    // Time axis.
    double ty = sy + h;
    // Longer sounds get coarser steps so that the labels do not collide: 15.86 s is marked every
    // second, 0.28 s every 0.02 s.
    double step = seconds > 8 ? 1.0 : seconds > 3 ? 0.5 : seconds > 1.2 ? 0.2 : seconds > 0.4 ? 0.05 : 0.02;
    // Multiplying by i avoids accumulated rounding, and the small allowance keeps a tick that
    // falls exactly on the end.
    for (int i = 0; i * step <= seconds + 1e-9; ++i) {
        double t = i * step;
        double x = std::floor(px + w * t / seconds) + 0.5;
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        cairo_move_to(cr, x, ty);
        cairo_rel_line_to(cr, 0, 4);
        cairo_stroke(cr);
        char lab[16];
        std::snprintf(lab, sizeof lab, step < 0.1 ? "%.2f" : "%.1f", t);
        Text(cr, x - 8, ty + 15, lab, 9.5, 0.6, 0.6, 0.6);
    }
    Text(cr, px + w + 12, ty + 15, "s", 10, 0.6, 0.6, 0.6);
}

// Writes to an open file that the caller still has to close. The indices must hold w * h bytes,
// row after row without padding, and the palette at most 256 entries.
bool WritePngRows(FILE* f, int w, int h, const std::vector<png_color>& palette, const std::vector<unsigned char>& indices)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // With no handlers installed, a libpng error jumps back to this setjmp, so a failure in a
    // later call also ends in this branch. The vectors belong to the caller, so the jump skips no
    // destructors here.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &indices[static_cast<size_t>(y) * w]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes the picture as a 256-colour palette PNG, a fraction of the size of full colour.
bool WritePalettePng(cairo_surface_t* surface, const std::string& path)
{
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t px;
            // Reading the pixel as a whole native word makes the shifts below independent of byte
            // order. Alpha is set to opaque because RGB24 leaves the top byte undefined.
            std::memcpy(&px, src + y * stride + x * 4, 4);
            unsigned char* d = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            d[0] = static_cast<unsigned char>(px >> 16);
            d[1] = static_cast<unsigned char>(px >> 8);
            d[2] = static_cast<unsigned char>(px);
            d[3] = 255;
        }
    }
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, 256);
    // The image refers to the rgba buffer rather than copying it, so the buffer must outlive the
    // image. The zero selects the library's default gamma.
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
    liq_result* result = nullptr;
    if (!image || liq_image_quantize(image, attr, &result) != LIQ_OK) {
        if (image)
            liq_image_destroy(image);
        liq_attr_destroy(attr);
        return false;
    }
    // Without dithering, flat areas stay flat, which helps PNG compression. This must precede the
    // remapping.
    liq_set_dithering_level(result, 0.0f);
    std::vector<unsigned char> indices(static_cast<size_t>(w) * h);
    liq_write_remapped_image(result, image, indices.data(), indices.size());
    // Fetched after the remapping, which may still refine the palette. The pointer belongs to
    // result, so the colours are copied before result is destroyed.
    const liq_palette* pal = liq_get_palette(result);
    std::vector<png_color> palette(pal->count);
    for (unsigned i = 0; i < pal->count; ++i)
        palette[i] = {pal->entries[i].r, pal->entries[i].g, pal->entries[i].b};

    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && WritePngRows(f, w, h, palette, indices);
    // Buffered data may fail to reach the disk only at closing, so that result counts too. Placing
    // fclose first closes the file even after a failed write.
    if (f)
        ok = (std::fclose(f) == 0) && ok;
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
    return ok;
}

} // namespace

// Positions before the start or past the end of the signal read as zero, so a frame may be centred
// near either edge; it then shows a lower level there.
std::vector<double> FrameSpectrum(const Signal& s, long centre, size_t n)
{
    std::vector<std::complex<double>> a(n);
    double wsum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double win = 0.5 - 0.5 * std::cos(2.0 * kPi * (i + 0.5) / n);
        long k = centre - static_cast<long>(n / 2) + static_cast<long>(i);
        double v = (k >= 0 && k < static_cast<long>(s.size())) ? s[k] : 0.0;
        a[i] = win * v;
        wsum += win;
    }
    Fft(a);
    std::vector<double> mag(n / 2 + 1);
    // A real sine splits its energy between a positive and a negative frequency, hence the factor
    // 2; dividing by the window's sum removes the window's gain. For n = 1024 the sum is 512, a
    // full-scale sine on a bin gives 256, and 2 * 256 / 512 = 1.
    for (size_t k = 0; k <= n / 2; ++k)
        mag[k] = 2.0 * std::abs(a[k]) / wsum;
    return mag;
}

bool DrawSoundSheet(const std::string& path, const std::vector<SheetEntry>& entries)
{
    const int columns = 2;
    const int header = 64;
    // Rounds up, so an odd last entry still gets a row: 12 entries need 6 rows and a height of 64
    // + 6 * 352 + 40 = 2216.
    int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    int width = columns * kColumnWidth;
    int height = header + rows * kPanelHeight + 40;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.15);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Text(cr, 24, 34, "Vantrel sounds: waveform and spectrogram of each WAVE resource", 22, 1, 1, 1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    char scale[160];
    std::snprintf(scale, sizeof scale,
                  "Each panel has its own time axis. Spectrogram colour: %.0f dBFS (black) to %.0f dBFS (pale yellow); "
                  "frequency axis logarithmic.",
                  kFloorDb, kTopDb);
    Text(cr, 24, 54, scale, 12, 0.75, 0.75, 0.75);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Fills the grid left to right, then down: entry 3 goes to column 1, row 1.
        int col = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
        DrawPanel(cr, col * kColumnWidth, header + row * kPanelHeight, entries[i]);
    }
    // Colour bar.
    for (int x = 0; x < 300; ++x) {
        double r, g, b;
        // Dividing by 299 makes the last of the 300 columns exactly 1, the top colour.
        HeatColour(x / 299.0, r, g, b);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_rectangle(cr, width - 340 + x, 22, 1, 14);
        cairo_fill(cr);
    }
    char lo[16], hi[16];
    std::snprintf(lo, sizeof lo, "%.0f dB", kFloorDb);
    std::snprintf(hi, sizeof hi, "%.0f dB", kTopDb);
    Text(cr, width - 340, 52, lo, 10, 0.75, 0.75, 0.75);
    Text(cr, width - 80, 52, hi, 10, 0.75, 0.75, 0.75);
    // The context is released before the pixels are read; the surface itself stays alive for the
    // PNG writer.
    cairo_destroy(cr);
    bool ok = WritePalettePng(surface, path);
    cairo_surface_destroy(surface);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace snd

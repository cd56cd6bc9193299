// sharpness <screenshot.png> <x0> <y0> <x1> <y1>
// How sharp a part of a screenshot is: the 99th percentile of the Sobel gradient's magnitude of
// its grey levels (Rec. 709 luma, 0 to 255) over a rectangle given in the 640 by 480 design units
// of the clock's view, which is taken to fill the screenshot. A clock's dial drawn from larger
// pictures has crisper edges (the maker's line, the minute track, the hands) and scores higher.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: sharpness <screenshot.png> <x0> <y0> <x1> <y1>\n");
        return 2;
    }
    int nWidth = 0, nHeight = 0, nComponents = 0;
    unsigned char* pPixels = stbi_load(argv[1], &nWidth, &nHeight, &nComponents, 3);
    if (!pPixels) {
        std::fprintf(stderr, "sharpness: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<double> grey(static_cast<size_t>(nWidth) * nHeight);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = 0.2126 * pPixels[3 * i] + 0.7152 * pPixels[3 * i + 1] + 0.0722 * pPixels[3 * i + 2];
    stbi_image_free(pPixels);
    auto at = [&](int x, int y) { return grey[static_cast<size_t>(y) * nWidth + x]; };
    const int x0 = std::max(1, static_cast<int>(std::atof(argv[2]) * nWidth / 640));
    const int y0 = std::max(1, static_cast<int>(std::atof(argv[3]) * nHeight / 480));
    const int x1 = std::min(nWidth - 1, static_cast<int>(std::atof(argv[4]) * nWidth / 640));
    const int y1 = std::min(nHeight - 1, static_cast<int>(std::atof(argv[5]) * nHeight / 480));
    std::vector<double> magnitudes;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                              2 * at(x - 1, y) - at(x - 1, y + 1);
            const double gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                              2 * at(x, y - 1) - at(x + 1, y - 1);
            magnitudes.push_back(std::sqrt(gx * gx + gy * gy));
        }
    if (magnitudes.empty()) {
        std::fprintf(stderr, "sharpness: the rectangle is empty\n");
        return 1;
    }
    const size_t n99 = magnitudes.size() * 99 / 100;
    std::nth_element(magnitudes.begin(), magnitudes.begin() + static_cast<long>(n99), magnitudes.end());
    std::printf("%.0f\n", magnitudes[n99]);
    return 0;
}

// assetgen --out <dir> [--docs <dir>]
// Writes <dir>/art (the images, the About bitmap and the icon) and <dir>/sounds (the WAVE
// files) that the resource script embeds, and with --docs the pictures that show them.
// The same sources always give byte-identical files.
#include "images/images.h"
#include "sounds/sounds.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    std::string outDir;
    std::string docsDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0)
            outDir = argv[i + 1];
        else if (std::strcmp(argv[i], "--docs") == 0)
            docsDir = argv[i + 1];
    }
    // The pictures are drawn through many short-lived planes of up to 64 MB. Kept in the heap
    // rather than mapped and unmapped each time, they are not faulted in and zeroed afresh by
    // the kernel for every layer (this halves the generator's time).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: assetgen --out <dir> [--docs <dir>]\n");
        return 2;
    }
    mkdir(outDir.c_str(), 0755);
    mkdir((outDir + "/art").c_str(), 0755);
    mkdir((outDir + "/sounds").c_str(), 0755);
    if (!docsDir.empty())
        mkdir(docsDir.c_str(), 0755);
    if (!GenerateImages(outDir + "/art", docsDir))
        return 1;
    if (!GenerateSounds(outDir + "/sounds", docsDir))
        return 1;
    return 0;
}

// The picture makers of the generator and what they share.
#pragma once
#include "images/fileio.h"
#include "images/raster.h"

#include <map>
#include <string>
#include <vector>

namespace art {

struct Catalogue {
    std::map<int, Pixels> png;          // by resource id
    std::vector<uint8_t> aboutIndices;  // 79 x 94, 4-bit indices
    std::vector<uint8_t> aboutPalette;  // 16 RGB triples; entry 0 is the colour key
    std::vector<IconImage> icon;
};

// The pictures that a clock draws large are also made at these multiples of their catalogue
// size, each under an id of its own: 1000 above the catalogue's for 2x, 2000 above for 4x.
constexpr int kLargerSizes[] = {2, 4};
constexpr int LargerId(int id, int k) { return id + (k == 2 ? 1000 : 2000); }
// The larger sizes of a big picture are reduced from one build at this many times its pixels.
constexpr int kLargeBuild = 4;

// Where the clocks meet their pictures, in picture pixels.
namespace geo {
// Bird clock (case picture 512 x 512 at canvas (64.5, -46)).
constexpr double kBirdCaseX = 64.5, kBirdCaseY = -46;
constexpr double kBirdDialX = 258.5, kBirdDialY = 281;
constexpr int kBirdDoorX = 243, kBirdDoorY = 183;  // the 64 x 64 bird picture
constexpr double kBirdPendulumX = 255.5, kBirdPendulumY = 366;
// Westminster (case 256 x 512 at canvas (192, -12)).
constexpr double kWestDialX = 127, kWestDialY = 174;
// Alarm clock (512 x 512 at canvas (64, -16)).
constexpr double kAlarmPivotX = 249, kAlarmPivotY = 279.5;
constexpr double kAlarmHeadX = 252, kAlarmHeadY = 203;
}  // namespace geo

void MakeBirdClock(Catalogue& cat);
void MakeWestminster(Catalogue& cat);
void MakeAlarmClock(Catalogue& cat);
void MakeSponsor(Catalogue& cat);
void MakeIcon(Catalogue& cat);

// The composed clocks and the contact sheet.
bool WriteDocs(const Catalogue& cat, const std::string& docsDir);
// Checks the written files against each other and the clock geometry; prints what fails.
bool CheckCatalogue(const std::string& artDir);

}  // namespace art

// The embedded resources, read back through the system's resource functions and compared with
// the resource script they are built from (assets/Vantrel_win32.rc, read as the compiler reads it):
// every resource the script declares in its language and nothing else, each file's bytes, both
// dialogs in every language control by control; the sounds and controls the code uses are there;
// the sounds' formats, the About picture, the icon's images, the saver's name, the manifest and
// the version block; and the built Vantrel.scr carries exactly the same resources as this test
// program.
#include "assets/resource_ids.h"
#include "clocks/bird_calls.h"
#include "clocks/tick_detector.h"
#include "clocks/westminster_chimes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#ifndef RT_MANIFEST
// The later calls pass this to functions that take a narrow string pointer, so the file relies on
// a build without UNICODE, where MAKEINTRESOURCE gives an LPCSTR.
#define RT_MANIFEST MAKEINTRESOURCE(24)
#endif

namespace {

// MAKELANGID puts the sublanguage above bit 10 and the primary language below it: US English is 1
// << 10 | 9 = 1033, French 1 << 10 | 12 = 1036, and neutral is 0.
constexpr WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
constexpr WORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US); // 1033
constexpr WORD kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);       // 1036

// ------------------------------------------------------------------ modules and their resources

std::string ProgramDirectory()
{
    // A null module handle stands for the running executable. The path is cut before its last
    // backslash, so callers add their own separator.
    char sz[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, sz, sizeof sz);
    std::string path = sz;
    return path.substr(0, path.find_last_of('\\'));
}

// The saver has to lie in the same directory as the test program; otherwise SaverModule gives null
// and the tests that need it stop at their first assertion.
std::string SaverPath() { return ProgramDirectory() + "\\Vantrel.scr"; }

// The saver's resources as the system sees them, without running any of its code.
HMODULE SaverModule()
{
    // The static is filled on the first call and the handle stays open until the process ends, so
    // resource pointers into it remain good. A failed load is remembered as well: later calls
    // return the same null without another try.
    static HMODULE s_hSaver = LoadLibraryExA(SaverPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return s_hSaver;
}

std::string ResourceName(LPCSTR pszName)
{
    // Integer names are small numbers carried in a pointer and must not be read as text. Type 24,
    // for example, becomes "#24", while a real string such as "WAVE" is copied as it is.
    return IS_INTRESOURCE(pszName) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(pszName)) : pszName;
}

// "#<number>" for an integer type or name, the string otherwise.
using ResourceKey = std::tuple<std::string, std::string, WORD>; // type, name, language

// Gives a copy of one resource, with a null module meaning the running program. An absent resource
// and one that cannot be locked both give an empty vector, so callers check for emptiness before
// they index into the result.
std::vector<uint8_t> ResourceBytes(HMODULE hModule, LPCSTR pszType, LPCSTR pszName, WORD nLanguage)
{
    HRSRC hInfo = FindResourceExA(hModule, pszType, pszName, nLanguage);
    if (!hInfo)
        return {};
    const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(hModule, hInfo)));
    if (!p)
        return {};
    // LockResource points into the mapped module, and that memory needs no release. Copying it
    // lets the callers keep and compare the bytes without caring about the module.
    return std::vector<uint8_t>(p, p + SizeofResource(hModule, hInfo));
}

// The inverse of ResourceName: "#24" becomes the integer name 24. For a string name the result
// points into the argument, so that string must outlive the use of the pointer.
LPCSTR AsResourceName(const std::string& name)
{
    return name[0] == '#' ? MAKEINTRESOURCEA(std::stoi(name.substr(1))) : name.c_str();
}

// Every resource of a module with its bytes.
std::map<ResourceKey, std::vector<uint8_t>> AllResources(HMODULE hModule)
{
    // State shared by the three nested callbacks. They are passed as plain function pointers and
    // so cannot capture anything; the address of this object travels through the LONG_PTR
    // parameter instead.
    struct Walk {
        HMODULE hModule;
        std::map<ResourceKey, std::vector<uint8_t>> resources;
        std::string type, name;
    } walk{hModule, {}, {}, {}};
    // Types, then names of each type, then languages of each name. The enumeration calls its
    // callbacks before it returns, so handing out the address of a local object is sound. Each
    // callback returns TRUE because FALSE would end its enumeration early.
    EnumResourceTypesA(
        hModule,
        [](HMODULE hMod, LPSTR pszType, LONG_PTR nParam) -> BOOL {
            auto& w = *reinterpret_cast<Walk*>(nParam);
            // Must be set before the names are enumerated, because the innermost callback builds
            // its key from the type and name that the outer two left in the walk.
            w.type = ResourceName(pszType);
            EnumResourceNamesA(
                hMod, pszType,
                [](HMODULE hMod2, LPCSTR pszType2, LPSTR pszName, LONG_PTR nParam2) -> BOOL {
                    auto& w2 = *reinterpret_cast<Walk*>(nParam2);
                    w2.name = ResourceName(pszName);
                    EnumResourceLanguagesA(
                        hMod2, pszType2, pszName,
                        [](HMODULE hMod3, LPCSTR pszType3, LPCSTR pszName3, WORD nLanguage, LONG_PTR nParam3) -> BOOL {
                            auto& w3 = *reinterpret_cast<Walk*>(nParam3);
                            // One entry for each language of a resource; the two outer levels only
                            // supply the first two parts of the key. The map sorts the keys, so
                            // the order of enumeration has no effect on comparisons.
                            w3.resources[{w3.type, w3.name, nLanguage}] =
                                ResourceBytes(hMod3, pszType3, pszName3, nLanguage);
                            return TRUE;
                        },
                        nParam2);
                    return TRUE;
                },
                nParam);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&walk));
    return walk.resources;
}

std::string Describe(const ResourceKey& key)
{
    char szLanguage[16];
    std::snprintf(szLanguage, sizeof szLanguage, "%u", std::get<2>(key));
    return "type " + std::get<0>(key) + " id " + std::get<1>(key) + " language " + szLanguage;
}

// Holds a function rather than a handle, so that the saver is opened when a test asks for it and
// not while the table is being initialised.
struct ModuleCase {
    const char* pszName;
    HMODULE (*pfnModule)();
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages in place
// of the raw bytes of the struct.
void PrintTo(const ModuleCase& c, std::ostream* pStream) { *pStream << c.pszName; }

const ModuleCase kModules[] = {
    {"TestProgram", [] { return GetModuleHandleA(nullptr); }},
    {"Saver", SaverModule},
};

// The test program is built from the same resource script as the saver, so the tests of this
// file speak for the saver only if the two carry the same bytes.
TEST(SaverResources, AreThoseOfTheTestProgram)
{
    HMODULE hSaver = SaverModule();
    ASSERT_NE(hSaver, nullptr) << "cannot open " << SaverPath() << " as a data file";
    const auto saver = AllResources(hSaver);
    const auto own = AllResources(GetModuleHandleA(nullptr));
    // Without this check, two modules in which nothing could be enumerated would count as equal,
    // since both loops below would have nothing to compare.
    ASSERT_FALSE(own.empty());
    // This pass finds resources that the saver lacks or holds with other bytes. The pass after it
    // needs only the keys, as the bytes of the common ones have been compared by then.
    for (const auto& entry : own) {
        const auto it = saver.find(entry.first);
        if (it == saver.end())
            ADD_FAILURE() << "the saver lacks " << Describe(entry.first);
        else
            EXPECT_TRUE(it->second == entry.second) << "different bytes: " << Describe(entry.first);
    }
    for (const auto& entry : saver)
        EXPECT_TRUE(own.count(entry.first)) << "only in the saver: " << Describe(entry.first);
}

// ------------------------------------------------------------------ little-endian reading

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The high half is widened to unsigned before the shift; as a plain int, a value with its top bit
// set would be shifted into the sign. The bytes 24 08 00 00 (hexadecimal) give 0x0824, or 2084.
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

// ------------------------------------------------------------------ sounds

struct SoundCase {
    // The number of the resource under the type "WAVE"; it also names the generated test.
    int nId;
    uint16_t nFormatTag; // 1 PCM, 2 Microsoft ADPCM
    uint32_t nRate;
    // Bits per stored sample, so the ADPCM rows have 4 where the PCM rows have 8 or 16.
    uint16_t nBits;
    uint16_t nChannels;
    // Rounded to hundredths of a second, which is why the test compares it with a tolerance.
    double dSeconds;
};

void PrintTo(const SoundCase& c, std::ostream* pStream) { *pStream << "sound " << c.nId; }

// Columns in the order of SoundCase: id, format tag, sample rate, bits, channels, seconds. A new
// row becomes a new test without further changes.
const SoundCase kSounds[] = {
    {128, 1, 11025, 8, 1, 2.01}, {135, 2, 22050, 4, 2, 0.28}, {136, 1, 8012, 16, 1, 7.42},
    {137, 1, 8012, 16, 1, 3.94}, {138, 1, 8012, 16, 1, 10.91}, {139, 1, 8012, 16, 1, 15.86},
    {140, 1, 8012, 16, 1, 3.24}, {141, 2, 22050, 4, 2, 0.16}, {142, 1, 44100, 16, 1, 0.50},
    {202, 1, 8012, 16, 1, 0.56}, {203, 1, 8012, 16, 1, 0.84}, {204, 1, 8012, 16, 1, 1.11},
};

class EmbeddedSound : public testing::TestWithParam<SoundCase> {};

// Each id carries the recording the catalogue names, in a format the sound player accepts.
TEST_P(EmbeddedSound, IsTheCataloguedRecording)
{
    const SoundCase& c = GetParam();
    // The type is the string "WAVE", not one of the system's integer types, and the sounds are
    // stored as language-neutral.
    const std::vector<uint8_t> wave = ResourceBytes(nullptr, "WAVE", MAKEINTRESOURCEA(c.nId), kNeutral);
    ASSERT_GE(wave.size(), 12u);
    ASSERT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
    ASSERT_EQ(std::memcmp(wave.data() + 8, "WAVE", 4), 0);
    // The size field leaves out the "RIFF" tag and itself, 8 bytes together: a resource of 1044
    // bytes must state 1036.
    EXPECT_EQ(U32(&wave[4]), wave.size() - 8) << "RIFF size";
    const uint8_t* pFormat = nullptr;
    uint32_t nData = 0, nFrames = 0;
    // Walks the chunks that follow the 12-byte RIFF header. A chunk is a 4-byte tag, a 4-byte size
    // and its payload; the loop ends when fewer than 8 bytes are left, too few for another header.
    // Unknown chunks are stepped over.
    for (size_t nAt = 12; nAt + 8 <= wave.size();) {
        const uint32_t nSize = U32(&wave[nAt + 4]);
        // Checked before any payload is used, so that a wrong size ends the test here and does not
        // lead to reads outside the vector.
        ASSERT_LE(nAt + 8 + nSize, wave.size());
        if (std::memcmp(&wave[nAt], "fmt ", 4) == 0)
            pFormat = &wave[nAt + 8];
        else if (std::memcmp(&wave[nAt], "data", 4) == 0)
            nData = nSize;
        else if (std::memcmp(&wave[nAt], "fact", 4) == 0)
            nFrames = U32(&wave[nAt + 8]);
        // Chunks start on even offsets, and the pad byte after an odd payload is not counted in
        // its size. A payload of 5 bytes therefore moves the position by 8 + 5 + 1 = 14.
        nAt += 8 + nSize + (nSize & 1);
    }
    ASSERT_NE(pFormat, nullptr);
    // Offsets in the format chunk: tag at 0, channels at 2, sample rate at 4, block size at 12,
    // bits per sample at 14. The average byte rate at 8 is not compared.
    const uint16_t nTag = U16(pFormat), nChannels = U16(pFormat + 2), nBlockAlign = U16(pFormat + 12),
                   nBits = U16(pFormat + 14);
    const uint32_t nRate = U32(pFormat + 4);
    EXPECT_EQ(nTag, c.nFormatTag);
    EXPECT_EQ(nRate, c.nRate);
    EXPECT_EQ(nBits, c.nBits);
    EXPECT_EQ(nChannels, c.nChannels);
    if (c.nFormatTag == 1) {
        // In PCM a block is one sample for every channel, so 16-bit mono gives 1 * 16 / 8 = 2
        // bytes, and the data size divided by it is the number of frames.
        EXPECT_EQ(nBlockAlign, c.nChannels * c.nBits / 8);
        // Replaces whatever a fact chunk may have given. A block size of zero has been reported
        // just above, and the test for it here keeps the division from stopping the program.
        nFrames = nBlockAlign ? nData / nBlockAlign : 0;
    } else {
        // An ADPCM block holds many compressed samples, so the length cannot be had by dividing
        // the data size; it is the frame count that the loop took from the fact chunk.
        EXPECT_EQ(nBlockAlign, 1024);
        EXPECT_GT(nFrames, 0u) << "an ADPCM file states its length in a fact chunk";
    }
    // The tolerance covers the rounding in the table. Sound 136 at 8012 frames a second should
    // have about 7.42 * 8012 = 59449 frames, and 0.006 seconds allows some 48 frames either way.
    EXPECT_NEAR(static_cast<double>(nFrames) / nRate, c.dSeconds, 0.006);
}

INSTANTIATE_TEST_SUITE_P(EverySound, EmbeddedSound, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, hence "Wave128" and so on.
                             return "Wave" + std::to_string(info.param.nId);
                         });

// ------------------------------------------------------------------ the About picture

constexpr COLORREF kKeyColour = RGB(0, 128, 128);

TEST(AboutPicture, Is79By94With16ColoursOnTheKeyColour)
{
    // LoadBitmap converts the picture to suit the display, so this copy is good only for checking
    // the size. The stored depth and palette are read from a second copy below.
    HBITMAP hBitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(151));
    ASSERT_NE(hBitmap, nullptr);
    BITMAP bitmap = {};
    ASSERT_TRUE(GetObjectA(hBitmap, sizeof bitmap, &bitmap));
    EXPECT_EQ(bitmap.bmWidth, 79);
    EXPECT_EQ(bitmap.bmHeight, 94);
    DeleteObject(hBitmap);

    // As stored: 4 bits per pixel, uncompressed, a palette of 16 colours holding the key.
    HANDLE hDib = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(151), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    // LR_CREATEDIBSECTION keeps the depth and palette of the resource instead of converting them
    // to those of the screen.
    ASSERT_NE(hDib, nullptr);
    DIBSECTION dib = {};
    // GetObject fills the whole DIBSECTION only for a DIB section; for an ordinary bitmap it would
    // return the smaller size of a BITMAP. The returned size thus shows which kind was loaded.
    ASSERT_EQ(GetObjectA(hDib, sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBmih.biBitCount, 4);
    EXPECT_EQ(dib.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));

    HDC hDC = CreateCompatibleDC(nullptr);
    // The colour table and the pixels are both read through a device context, so the bitmap has to
    // be selected into it first. The previous object is kept to be put back at the end.
    HGDIOBJ hOld = SelectObject(hDC, hDib);
    RGBQUAD palette[16] = {};
    const UINT nColours = GetDIBColorTable(hDC, 0, 16, palette);
    EXPECT_EQ(nColours, 16u);
    bool bKeyInPalette = false;
    // RGBQUAD stores blue first and COLORREF keeps red in its lowest byte, so the entry is rebuilt
    // with RGB() before it is compared.
    for (UINT i = 0; i < nColours; ++i)
        bKeyInPalette = bKeyInPalette || RGB(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue) == kKeyColour;
    EXPECT_TRUE(bKeyInPalette);
    // The background around the figure has the key colour.
    int nKey = 0;
    for (int y = 0; y < 94; ++y)
        for (int x = 0; x < 79; ++x)
            nKey += GetPixel(hDC, x, y) == kKeyColour ? 1 : 0;
    // The picture has 79 * 94 = 7426 pixels. More than 742 of them must have the key colour, but
    // not all.
    EXPECT_GT(nKey, 79 * 94 / 10) << "little background";
    EXPECT_LT(nKey, 79 * 94) << "no figure";
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back first, then the context is deleted, then the bitmap.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    DeleteObject(hDib);
}

// ------------------------------------------------------------------ the icon

TEST(ProgramIcon, HasNineImagesWithMasks)
{
    // An icon group holds no pixels: it has a 6-byte header (reserved word, type, count) and one
    // 14-byte entry for each image. The images are separate RT_ICON resources that the entries
    // name by id.
    const std::vector<uint8_t> group = ResourceBytes(nullptr, RT_GROUP_ICON, MAKEINTRESOURCEA(100), kNeutral);
    ASSERT_GE(group.size(), 6u);
    EXPECT_EQ(U16(&group[0]), 0);
    EXPECT_EQ(U16(&group[2]), 1) << "an icon, not a cursor";
    const int nCount = U16(&group[4]);
    ASSERT_EQ(nCount, 9);
    // For nine images this is 6 + 14 * 9 = 132 bytes. It is asserted because the loop below
    // indexes entries without checking further.
    ASSERT_EQ(group.size(), 6u + 14u * nCount);

    // Sets drop duplicates, so equality with the nine expected members also proves that no size
    // and depth, and no id, occurs twice among the nine entries.
    std::set<std::pair<int, int>> sizesAndDepths;
    std::set<int> ids;
    for (int i = 0; i < nCount; ++i) {
        // Width, height, colour count, reserved, planes, bits per pixel, bytes, id.
        const uint8_t* pEntry = &group[6 + 14 * i];
        const int nSide = pEntry[0], nBits = U16(pEntry + 6), nId = U16(pEntry + 12);
        const uint32_t nBytes = U32(pEntry + 8);
        SCOPED_TRACE("icon image " + std::to_string(nId) + ": " + std::to_string(nSide) + " pixels, " +
                     std::to_string(nBits) + " bits");
        EXPECT_EQ(pEntry[1], nSide);
        // The field is one byte and cannot hold 256, so images of 8 bits and more have 0 here and
        // only the 4-bit ones state their 16 colours.
        EXPECT_EQ(pEntry[2], nBits == 4 ? 16 : 0) << "colour count";
        sizesAndDepths.insert({nSide, nBits});
        ids.insert(nId);

        const std::vector<uint8_t> image = ResourceBytes(nullptr, RT_ICON, MAKEINTRESOURCEA(nId), kNeutral);
        // The size given in the group must be that of the image itself. This and the next
        // assertion come before the header is read through a pointer into the bytes.
        ASSERT_EQ(image.size(), nBytes);
        ASSERT_GE(image.size(), 40u);
        const BITMAPINFOHEADER* pHeader = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
        EXPECT_EQ(pHeader->biSize, 40u);
        EXPECT_EQ(pHeader->biWidth, nSide);
        EXPECT_EQ(pHeader->biHeight, 2 * nSide) << "colour image and transparency mask";
        EXPECT_EQ(pHeader->biBitCount, nBits);
        // Header, palette, colour rows and 1-bit mask rows, each row padded to 4 bytes.
        const size_t nPalette = nBits <= 8 ? (size_t{1} << nBits) * 4 : 0;
        // Bits are rounded up to whole 32-bit units and then turned into bytes: a row of 16 pixels
        // at 4 bits is (64 + 31) / 32 = 2 units, or 8 bytes.
        const size_t nColourRow = ((static_cast<size_t>(nSide) * nBits + 31) / 32) * 4;
        const size_t nMaskRow = ((static_cast<size_t>(nSide) + 31) / 32) * 4;
        // For 16 pixels at 4 bits: 40 + 64 + 16 * (8 + 4) = 296 bytes.
        EXPECT_EQ(image.size(), 40 + nPalette + nSide * (nColourRow + nMaskRow));
    }
    const std::set<std::pair<int, int>> expected = {{48, 4}, {48, 8}, {48, 24}, {32, 4}, {32, 8},
                                                    {32, 24}, {16, 4}, {16, 8}, {16, 24}};
    EXPECT_EQ(sizesAndDepths, expected);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // LoadIcon returns a shared icon, which must not be destroyed. The images loaded below are not
    // shared, so each of them is destroyed after use.
    HICON hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(100));
    EXPECT_NE(hIcon, nullptr);
    for (int nSide : {16, 32, 48}) {
        HANDLE hImage = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(100), IMAGE_ICON, nSide, nSide, 0);
        EXPECT_NE(hImage, nullptr) << nSide;
        ICONINFO info = {};
        // GetIconInfo makes new copies of the mask and colour bitmaps and leaves them to the
        // caller, so both are deleted here, apart from the icon.
        if (hImage && GetIconInfo(static_cast<HICON>(hImage), &info)) {
            BITMAP mask = {};
            GetObjectA(info.hbmMask, sizeof mask, &mask);
            EXPECT_EQ(mask.bmWidth, nSide);
            DeleteObject(info.hbmMask);
            DeleteObject(info.hbmColor);
        }
        if (hImage)
            DestroyIcon(static_cast<HICON>(hImage));
    }
}

// ------------------------------------------------------------------ dialogs

// One control of an extended dialog template. Class and text are given as names ("Button") or
// as "#<ordinal>"; texts are UTF-8.
struct Control {
    // ReadScript fills this struct by position in a braced list, so the order of the fields must
    // not change without changing that list too. The id is signed because -1 is the usual id of a
    // static control.
    int32_t nId;
    std::string windowClass;
    uint32_t nStyle;
    std::string text;
    int16_t x, y, cx, cy;
};

// Filled from two sides: by ReadDialog from the compiled template and by ReadScript from the
// script's text. A field added here has to be set in both and compared in DialogTemplates. The
// position is not kept; ReadDialog reports one that is not 0, 0, and the script's reader accepts
// only 0, 0.
struct Dialog {
    int nId;
    WORD nLanguage;
    uint32_t nStyle;
    uint32_t nExStyle;
    int16_t cx, cy;
    std::string caption;
    uint16_t nPointSize;
    uint16_t nWeight;
    uint8_t nItalic;
    uint8_t nCharset;
    std::string typeface;
    std::vector<Control> controls;
};

void PrintTo(const Dialog& d, std::ostream* pStream)
{
    *pStream << "dialog " << d.nId << " (language " << d.nLanguage << ")";
}

// Reads an extended dialog template (dlgVer 1, signature 0xFFFF), stopping at its end.
class TemplateReader {
public:
    // Keeps a reference and not a copy, so the vector must outlive the reader.
    explicit TemplateReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // Stays false once a read has gone past the end. Such reads return 0, so a caller can read a
    // whole group of fields and check once afterwards.
    bool Ok() const { return m_bOk; }
    uint16_t Word()
    {
        // A failed read leaves the position where it was and only clears the flag.
        if (m_nAt + 2 > m_bytes.size()) {
            m_bOk = false;
            return 0;
        }
        m_nAt += 2;
        return U16(&m_bytes[m_nAt - 2]);
    }
    uint32_t Dword() { return Word() | static_cast<uint32_t>(Word()) << 16; }
    uint8_t Byte()
    {
        if (m_nAt + 1 > m_bytes.size()) {
            m_bOk = false;
            return 0;
        }
        return m_bytes[m_nAt++];
    }
    // A string or an ordinal: "" for none, "#<n>" for an ordinal, else the text in UTF-8.
    std::string StringOrOrdinal()
    {
        // The first word decides the form. 0xFFFF announces an ordinal in the next word, so 0xFFFF
        // 0x0080 gives "#128"; 0 is an empty string; any other value is already the first
        // character of the text.
        const uint16_t nFirst = Word();
        if (nFirst == 0xFFFF)
            return "#" + std::to_string(Word());
        std::wstring text;
        // Ends at the terminating zero. In a template that is cut short, Word returns 0 and clears
        // the flag, which ends the loop as well.
        for (uint16_t c = nFirst; c != 0 && m_bOk; c = Word())
            text += static_cast<wchar_t>(c);
        if (text.empty())
            return "";
        char sz[1024] = "";
        // The length is passed explicitly, so the call writes no terminator. The zero-filled
        // buffer, of which the last byte is held back, provides it.
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), sz, sizeof sz - 1, nullptr,
                            nullptr);
        return sz;
    }
    // Rounds up to a multiple of 4 counted from the start of the template: 5 becomes 8, and 8
    // stays 8.
    void AlignDword() { m_nAt = (m_nAt + 3) & ~size_t{3}; }
    void Skip(size_t n) { m_nAt += n; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_nAt = 0;
    bool m_bOk = true;
};

// Brings the spellings of a class to one form, so that template and script can be compared: "#128"
// and "BUTTON" both become "Button". A class outside the table comes back unchanged.
std::string ClassName(const std::string& name)
{
    static const std::map<std::string, std::string> s_ordinals = {{"#128", "Button"}, {"#129", "Edit"},
                                                                  {"#130", "Static"}, {"#131", "ListBox"},
                                                                  {"#132", "ScrollBar"}, {"#133", "ComboBox"}};
    const auto it = s_ordinals.find(name);
    if (it != s_ordinals.end())
        return it->second;
    for (const auto& entry : s_ordinals) // class names are not case-sensitive
        if (_stricmp(entry.second.c_str(), name.c_str()) == 0)
            return entry.second;
    return name;
}

// The template as stored; problems beyond the compared fields go to error.
Dialog ReadDialog(int nId, WORD nLanguage, std::string& error)
{
    // Everything starts at zero or empty, so fields that are not read, such as the font of a
    // dialog without one, compare as zero. On an early return the list of controls is empty, and
    // the tests check for that first.
    Dialog dialog = {};
    dialog.nId = nId;
    dialog.nLanguage = nLanguage;
    const std::vector<uint8_t> bytes = ResourceBytes(nullptr, RT_DIALOG, MAKEINTRESOURCEA(nId), nLanguage);
    if (bytes.empty()) {
        error = "no template";
        return dialog;
    }
    TemplateReader in(bytes);
    // The reader moves on with each call, so the order of the calls is the layout of the template.
    // Declarators in one declaration are evaluated from left to right, which makes these pairs
    // dependable.
    const uint16_t nVersion = in.Word(), nSignature = in.Word();
    if (nVersion != 1 || nSignature != 0xFFFF) {
        error = "not an extended template";
        return dialog;
    }
    const uint32_t nHelpId = in.Dword();
    // In an extended template the extended style comes before the style, both here and in each
    // control.
    dialog.nExStyle = in.Dword();
    dialog.nStyle = in.Dword();
    const uint16_t nItems = in.Word();
    const int16_t x = static_cast<int16_t>(in.Word()), y = static_cast<int16_t>(in.Word());
    dialog.cx = static_cast<int16_t>(in.Word());
    dialog.cy = static_cast<int16_t>(in.Word());
    const std::string menu = in.StringOrOrdinal(), windowClass = in.StringOrOrdinal();
    dialog.caption = in.StringOrOrdinal();
    // These have no field in Dialog and are reported through the error text, which the comparison
    // expects to be empty.
    if (nHelpId != 0 || x != 0 || y != 0 || !menu.empty() || !windowClass.empty())
        error += " help id, position, menu or class given;";
    // The font fields are in the template only when the style asks for a font. Reading them
    // without that would consume the start of the first control.
    if (dialog.nStyle & (DS_SETFONT | DS_FIXEDSYS)) {
        dialog.nPointSize = in.Word();
        dialog.nWeight = in.Word();
        dialog.nItalic = in.Byte();
        dialog.nCharset = in.Byte();
        dialog.typeface = in.StringOrOrdinal();
    }
    // The check of Ok() ends the loop when the bytes run out, however large the stated number of
    // controls is.
    for (uint16_t i = 0; i < nItems && in.Ok(); ++i) {
        // Each control begins on a 4-byte boundary, while the strings before it may end on any
        // even offset.
        in.AlignDword();
        Control control = {};
        in.Dword(); // help id
        const uint32_t nExStyle = in.Dword();
        control.nStyle = in.Dword();
        control.x = static_cast<int16_t>(in.Word());
        control.y = static_cast<int16_t>(in.Word());
        control.cx = static_cast<int16_t>(in.Word());
        control.cy = static_cast<int16_t>(in.Word());
        control.nId = static_cast<int32_t>(in.Dword());
        control.windowClass = ClassName(in.StringOrOrdinal());
        control.text = in.StringOrOrdinal();
        // The inner call reads the length of the creation data, and the outer one passes over that
        // many bytes. Without it the next control would be read from the wrong place.
        in.Skip(in.Word()); // creation data
        if (nExStyle != 0)
            error += " control " + std::to_string(control.nId) + " has an extended style;";
        dialog.controls.push_back(control);
    }
    if (!in.Ok())
        error += " the template ends early;";
    return dialog;
}

// ------------------------------------------------------------------ the resource script

// NOTE: the build names the source tree (__FILE__ is mapped to a relative path, so that the
// saver holds no build paths), and Wine's drive Z: is the root of the file system.
std::string SourceFile(const std::string& relative)
{
    return std::string("Z:") + VANTREL_SOURCE_DIR + "/" + relative;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    // A file that cannot be opened and an empty one both give an empty vector. Binary mode
    // matters, since text mode could alter line ends and the bytes are compared exactly.
    std::vector<uint8_t> bytes;
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile)
        return bytes;
    uint8_t ab[65536];
    for (size_t n; (n = std::fread(ab, 1, sizeof ab, pFile)) > 0;)
        bytes.insert(bytes.end(), ab, ab + n);
    std::fclose(pFile);
    return bytes;
}

// A file that the script embeds, looked for where the compiler looks: beside the script, then
// among the files the build generates.
std::vector<uint8_t> ScriptFileBytes(const std::string& name)
{
    std::vector<uint8_t> bytes = ReadFileBytes(SourceFile("assets/" + name));
    // An empty result from the assets directory is taken as "not there", and only then is the
    // build's directory tried.
    return bytes.empty() ? ReadFileBytes(ProgramDirectory() + "\\generated\\" + name) : bytes;
}

// The numeric ids of resource_ids.h, read from it, and the texts that it and the build define.
std::map<std::string, std::string> ScriptSymbols()
{
    // Values are kept as text, the numeric ones too, so that one table serves both TextArgument
    // and NumberArgument. The ids of the two standard buttons come from the Windows headers and
    // have to be given here.
    std::map<std::string, std::string> symbols = {{"IDOK", std::to_string(IDOK)},
                                                  {"IDCANCEL", std::to_string(IDCANCEL)},
                                                  {"LEGAL_NOTICE", LEGAL_NOTICE},
                                                  {"MAKER_LINK", MAKER_LINK},
                                                  {"SPONSOR_LINK", SPONSOR_LINK}};
    const std::vector<uint8_t> bytes = ReadFileBytes(SourceFile("assets/resource_ids.h"));
    const std::string text(bytes.begin(), bytes.end());
    // Takes only definitions whose value begins with a digit or a minus sign. Those with a quoted
    // text do not match, which is why the texts are listed above.
    static const std::regex s_define(R"(#define\s+(\w+)\s+(-?\d+))");
    for (std::sregex_iterator it(text.begin(), text.end(), s_define), end; it != end; ++it)
        symbols[(*it)[1]] = (*it)[2];
    return symbols;
}

// A resource that the script declares, with the file it embeds ("" when written in the script).
struct ScriptEntry {
    ResourceKey key;
    std::string file;
};

// A dialog appears twice: as an entry, so that the catalogue expects the resource, and in dialogs
// with its contents for the comparison of controls.
struct Script {
    std::vector<ScriptEntry> entries;
    std::vector<Dialog> dialogs;
    std::string error; // what could not be read
};

// The comma-separated arguments of a statement, quotes kept.
std::vector<std::string> Arguments(const std::string& text)
{
    // Begins with one empty argument, to which characters are added; each comma outside quotes
    // opens another. For example, "A, B", 5 yields two arguments, the first of them still with its
    // quotes and its comma.
    std::vector<std::string> arguments(1);
    bool bQuoted = false;
    for (char c : text) {
        if (c == '"')
            bQuoted = !bQuoted;
        if (c == ',' && !bQuoted) {
            arguments.emplace_back();
            continue;
        }
        // Skips blanks only while the argument is empty, so leading blanks go and inner ones stay.
        if (!arguments.back().empty() || !std::isspace(static_cast<unsigned char>(c)))
            arguments.back() += c;
    }
    for (std::string& argument : arguments)
        argument.erase(argument.find_last_not_of(" \t") + 1);
    return arguments;
}

// A text argument: a quoted text, an ordinal ("#<n>") or a symbol's text.
std::string TextArgument(const std::string& argument, const std::map<std::string, std::string>& symbols,
                         std::string& error)
{
    // Quotes mark literal text and are removed. A leading digit means an ordinal, written as
    // TemplateReader writes it, so 128 becomes "#128" on both sides. Anything else must be a known
    // symbol; an unknown one gives "" and a note in error.
    if (argument.size() >= 2 && argument.front() == '"')
        return argument.substr(1, argument.size() - 2);
    if (!argument.empty() && std::isdigit(static_cast<unsigned char>(argument[0])))
        return "#" + argument;
    const auto it = symbols.find(argument);
    if (it == symbols.end())
        error += " unknown symbol " + argument + ";";
    return it == symbols.end() ? "" : it->second;
}

long NumberArgument(const std::string& argument, const std::map<std::string, std::string>& symbols,
                    std::string& error)
{
    // Digits and minus signs alone are taken as a number; any other argument is looked up as a
    // symbol. An unknown symbol gives 0, and the note in error makes the tests fail.
    if (argument.find_first_not_of("-0123456789") == std::string::npos)
        return std::stol(argument);
    const auto it = symbols.find(argument);
    if (it == symbols.end())
        error += " unknown symbol " + argument + ";";
    return it == symbols.end() ? 0 : std::stol(it->second);
}

std::string ResourceTypeOf(const std::string& keyword)
{
    // ICON maps to the group type because the compiler splits an icon file into a group, which has
    // the script's id, and separate images. A keyword outside the table, such as WAVE, is itself
    // the name of the type.
    static const std::map<std::string, LPCSTR> s_types = {{"BITMAP", RT_BITMAP},   {"ICON", RT_GROUP_ICON},
                                                         {"RT_MANIFEST", RT_MANIFEST}, {"DIALOGEX", RT_DIALOG},
                                                         {"STRINGTABLE", RT_STRING}, {"VERSIONINFO", RT_VERSION}};
    const auto it = s_types.find(keyword);
    return it == s_types.end() ? keyword : ResourceName(it->second);
}

// The script's text with the scripts it includes from beside it (the pictures and sounds, the
// dialogs of each language) put in place of their #include lines; headers are left out.
std::string ScriptText(const std::string& relative, std::string& error)
{
    // Calls itself for each included script, with paths relative to the directory of the including
    // one. All notes go into the same error string, so a missing file at any depth reaches
    // ReadScript.
    const std::vector<uint8_t> bytes = ReadFileBytes(SourceFile(relative));
    if (bytes.empty()) {
        error += " cannot read " + SourceFile(relative) + ";";
        return "";
    }
    // Only names ending in .rc match. Other #include lines stay in the text, and ReadScript skips
    // them with the rest of the lines that begin with '#'. The blanks allowed at the end also take
    // in a carriage return.
    static const std::regex s_include(R"x(\s*#include\s+"([^"]+\.rc)"\s*)x");
    // Keeps the slash: "assets/Vantrel_win32.rc" gives "assets/". A name without a slash gives an
    // empty directory, as npos + 1 is 0.
    const std::string directory = relative.substr(0, relative.find_last_of('/') + 1);
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string text;
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        text += std::regex_match(line, match, s_include) ? ScriptText(directory + match[1].str(), error) : line + "\n";
    return text;
}

// The script's statements, read line by line as it is written: one statement a line, blocks
// between BEGIN and END.
Script ReadScript()
{
    Script script;
    const std::string text = ScriptText("assets/Vantrel_win32.rc", script.error);
    // With part of the text missing, the rest would only lead to misleading messages, so the
    // script is returned with the error and without entries.
    if (!script.error.empty())
        return script;
    const std::map<std::string, std::string> symbols = ScriptSymbols();
    static const std::map<std::string, WORD> s_languages = {
        {"LANG_NEUTRAL", LANG_NEUTRAL},
        {"LANG_ENGLISH", LANG_ENGLISH},
        {"LANG_FRENCH", LANG_FRENCH},
        {"LANG_GERMAN", LANG_GERMAN},
        {"LANG_SPANISH", LANG_SPANISH},
        {"LANG_ITALIAN", LANG_ITALIAN},
        {"LANG_PORTUGUESE", LANG_PORTUGUESE},
        {"LANG_DUTCH", LANG_DUTCH},
        {"LANG_POLISH", LANG_POLISH},
        {"LANG_JAPANESE", LANG_JAPANESE},
        {"LANG_CHINESE", LANG_CHINESE},
        {"SUBLANG_NEUTRAL", SUBLANG_NEUTRAL},
        {"SUBLANG_DEFAULT", SUBLANG_DEFAULT},
        {"SUBLANG_ENGLISH_US", SUBLANG_ENGLISH_US},
        {"SUBLANG_FRENCH", SUBLANG_FRENCH},
        {"SUBLANG_GERMAN", SUBLANG_GERMAN},
        {"SUBLANG_SPANISH_MODERN", SUBLANG_SPANISH_MODERN},
        {"SUBLANG_ITALIAN", SUBLANG_ITALIAN},
        {"SUBLANG_PORTUGUESE_BRAZILIAN", SUBLANG_PORTUGUESE_BRAZILIAN},
        {"SUBLANG_DUTCH", SUBLANG_DUTCH},
        {"SUBLANG_CHINESE_SIMPLIFIED", SUBLANG_CHINESE_SIMPLIFIED}};
    static const std::regex s_language(R"(LANGUAGE\s+(\w+)\s*,\s*(\w+))");
    static const std::regex s_file(R"x((\d+)\s+(\w+)\s+"([^"]+)")x");
    static const std::regex s_dialog(R"((\d+)\s+DIALOGEX\s+0\s*,\s*0\s*,\s*(\d+)\s*,\s*(\d+))");
    static const std::regex s_version(R"((\d+)\s+VERSIONINFO)");
    static const std::regex s_string(R"((\d+)\s+".*)");
    // A LANGUAGE statement holds for everything after it until the next one. As the included
    // scripts are joined into one text, it also carries over from one of them to the next.
    WORD nLanguage = kNeutral;
    // Counts open BEGINs. At 0 a line is a statement, or belongs to the head of one; above 0 it
    // lies inside a block.
    int nDepth = 0;
    // The statement that the next lines and block belong to.
    enum { kNoBlock, kDialogBlock, kStringBlock, kVersionBlock } block = kNoBlock;
    std::istringstream lines(text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        line.erase(0, line.find_first_not_of(" \t"));
        // Also removes the carriage return that getline leaves from a file with Windows line ends;
        // the exact comparisons below would fail with it.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line.compare(0, 2, "//") == 0 || line[0] == '#')
            continue;
        if (line == "BEGIN" || line == "END") {
            nDepth += line == "BEGIN" ? 1 : -1;
            // Only the outermost END closes the statement. The version block has blocks within it,
            // whose ENDs must not end it.
            if (nDepth == 0)
                block = kNoBlock;
            continue;
        }
        // Inside a block only controls and strings are read. Other lines, such as the values of
        // the version block, are passed over here; the version tests check them in the built
        // files.
        if (nDepth > 0) {
            if (block == kDialogBlock && line.compare(0, 8, "CONTROL ") == 0) {
                const std::vector<std::string> arguments = Arguments(line.substr(8));
                // The eight arguments are text, id, class, style, x, y, width and height. They are
                // put into the field order of Control below. Base 0 in stoul lets the style be
                // written in hexadecimal with 0x.
                if (arguments.size() != 8) {
                    script.error += " not a control: " + line + ";";
                    continue;
                }
                script.dialogs.back().controls.push_back(
                    {static_cast<int32_t>(NumberArgument(arguments[1], symbols, script.error)),
                     ClassName(TextArgument(arguments[2], symbols, script.error)),
                     static_cast<uint32_t>(std::stoul(arguments[3], nullptr, 0)),
                     TextArgument(arguments[0], symbols, script.error), static_cast<int16_t>(std::stoi(arguments[4])),
                     static_cast<int16_t>(std::stoi(arguments[5])), static_cast<int16_t>(std::stoi(arguments[6])),
                     static_cast<int16_t>(std::stoi(arguments[7]))});
            } else if (block == kStringBlock && std::regex_match(line, match, s_string)) {
                // Strings are stored sixteen to a block, block n holding strings 16(n - 1) to 16n - 1.
                const ResourceKey key = {ResourceName(RT_STRING), "#" + std::to_string(std::stoi(match[1]) / 16 + 1),
                                         nLanguage};
                // Several strings of one table share a block, so an entry is added only when the
                // key differs from the last one. String 1 belongs to block 1 / 16 + 1 = 1, string
                // 16 to block 2.
                if (script.entries.empty() || script.entries.back().key != key)
                    script.entries.push_back({key, ""});
            }
            continue;
        }
        // Each statement is matched as a whole line. The language comes first because the entries
        // made by the later branches take the current value.
        if (std::regex_match(line, match, s_language)) {
            const auto primary = s_languages.find(match[1]), sub = s_languages.find(match[2]);
            if (primary == s_languages.end() || sub == s_languages.end())
                script.error += " unknown language " + line + ";";
            else
                nLanguage = MAKELANGID(primary->second, sub->second);
        } else if (std::regex_match(line, match, s_dialog)) {
            script.entries.push_back({{ResourceTypeOf("DIALOGEX"), "#" + match[1].str(), nLanguage}, ""});
            Dialog dialog = {};
            dialog.nId = std::stoi(match[1]);
            dialog.nLanguage = nLanguage;
            dialog.cx = static_cast<int16_t>(std::stoi(match[2]));
            dialog.cy = static_cast<int16_t>(std::stoi(match[3]));
            // The lines that follow fill in this last dialog through back(): style, caption and
            // font before BEGIN, controls after it.
            script.dialogs.push_back(dialog);
            block = kDialogBlock;
        } else if (block == kDialogBlock && line.compare(0, 6, "STYLE ") == 0) {
            script.dialogs.back().nStyle = static_cast<uint32_t>(std::stoul(line.substr(6), nullptr, 0));
        } else if (block == kDialogBlock && line.compare(0, 8, "EXSTYLE ") == 0) {
            script.dialogs.back().nExStyle = static_cast<uint32_t>(std::stoul(line.substr(8), nullptr, 0));
        } else if (block == kDialogBlock && line.compare(0, 8, "CAPTION ") == 0) {
            script.dialogs.back().caption = TextArgument(line.substr(8), symbols, script.error);
        } else if (block == kDialogBlock && line.compare(0, 5, "FONT ") == 0) {
            const std::vector<std::string> arguments = Arguments(line.substr(5));
            Dialog& dialog = script.dialogs.back();
            // The script's order is size, typeface, weight, italic and character set, unlike the
            // template, where the typeface comes last.
            if (arguments.size() != 5) {
                script.error += " not a font: " + line + ";";
                continue;
            }
            dialog.nPointSize = static_cast<uint16_t>(std::stoi(arguments[0]));
            dialog.typeface = TextArgument(arguments[1], symbols, script.error);
            dialog.nWeight = static_cast<uint16_t>(std::stoi(arguments[2]));
            dialog.nItalic = static_cast<uint8_t>(std::stoi(arguments[3]));
            dialog.nCharset = static_cast<uint8_t>(std::stoi(arguments[4]));
        } else if (line == "STRINGTABLE") {
            // Adds no entry by itself. The resources are the blocks of sixteen strings, which are
            // entered as their strings are read.
            block = kStringBlock;
        } else if (std::regex_match(line, match, s_version)) {
            script.entries.push_back({{ResourceTypeOf("VERSIONINFO"), "#" + match[1].str(), nLanguage}, ""});
            block = kVersionBlock;
        } else if (std::regex_match(line, match, s_file)) {
            // Covers every statement of the form id, type, file, whatever the type; the file name
            // is kept for CarriesTheFilesOfTheScript.
            script.entries.push_back({{ResourceTypeOf(match[2]), "#" + match[1].str(), nLanguage}, match[3]});
            block = kNoBlock;
        } else if (block != kVersionBlock) { // the version's fixed fields come before its BEGIN
            // A line that fits no branch is noted, so that a new kind of statement makes the tests
            // fail instead of going unchecked.
            script.error += " not understood: " + line + ";";
        }
    }
    if (nDepth != 0)
        script.error += " BEGIN and END do not pair;";
    return script;
}

const Script& TheScript()
{
    // Read on the first call and then shared by all tests, so references to its entries and
    // dialogs hold for the whole run.
    static const Script s_script = ReadScript();
    return s_script;
}

// The images of an icon file (.ico): each entry's 12 bytes of description and its image.
struct IconImage {
    // The first 12 bytes of an entry are alike in an icon file and in a resource group. They
    // differ after that: the file has a 4-byte offset (16 bytes in all), the group a 2-byte id (14
    // in all).
    std::vector<uint8_t> description, image;
};

std::vector<IconImage> IconFileImages(const std::vector<uint8_t>& file)
{
    std::vector<IconImage> images;
    if (file.size() < 6)
        return images;
    // Also stops where the table of entries is cut short, whatever count the header gives. The
    // caller compares the number of images with that of the group, so a shortened list does not
    // pass unnoticed.
    for (size_t i = 0, nCount = U16(&file[4]); i < nCount && 6 + 16 * (i + 1) <= file.size(); ++i) {
        const uint8_t* pEntry = &file[6 + 16 * i];
        const uint32_t nBytes = U32(pEntry + 8), nOffset = U32(pEntry + 12);
        if (nOffset + static_cast<size_t>(nBytes) > file.size())
            break;
        images.push_back({std::vector<uint8_t>(pEntry, pEntry + 12),
                          std::vector<uint8_t>(&file[nOffset], &file[nOffset] + nBytes)});
    }
    return images;
}

// The icon images of a module's icon group, by id.
std::vector<int> GroupIconIds(HMODULE hModule, const std::string& name, WORD nLanguage)
{
    std::vector<int> ids;
    const std::vector<uint8_t> group = ResourceBytes(hModule, RT_GROUP_ICON, AsResourceName(name), nLanguage);
    // The id is the last word of an entry, at byte 12. A missing or short group gives no ids, and
    // the size is checked before the count is read.
    for (size_t i = 0; group.size() >= 6 && i < U16(&group[4]) && 6 + 14 * (i + 1) <= group.size(); ++i)
        ids.push_back(U16(&group[6 + 14 * i + 12]));
    return ids;
}

// What a module must hold, and nothing else: the script's resources, and the images of its
// icon groups under the ids the group gives them.
std::set<ResourceKey> Catalogue(HMODULE hModule)
{
    // The ids of the icon images are not written in the script, as the resource compiler gives
    // them out, so they are taken from the module's own group. An image that no group names is
    // then reported as extra, and one that is named but absent as missing.
    std::set<ResourceKey> catalogue;
    for (const ScriptEntry& entry : TheScript().entries) {
        catalogue.insert(entry.key);
        if (std::get<0>(entry.key) == ResourceName(RT_GROUP_ICON))
            for (int nId : GroupIconIds(hModule, std::get<1>(entry.key), std::get<2>(entry.key)))
                catalogue.insert({ResourceName(RT_ICON), "#" + std::to_string(nId), std::get<2>(entry.key)});
    }
    return catalogue;
}

class ResourceCatalogue : public testing::TestWithParam<ModuleCase> {};

TEST_P(ResourceCatalogue, HoldsEveryIdInItsLanguagesAndNothingElse)
{
    ASSERT_TRUE(TheScript().error.empty()) << TheScript().error;
    HMODULE hModule = GetParam().pfnModule();
    ASSERT_NE(hModule, nullptr) << "cannot open " << SaverPath() << " as a data file";
    const std::map<ResourceKey, std::vector<uint8_t>> resources = AllResources(hModule);
    const std::set<ResourceKey> catalogue = Catalogue(hModule);
    // First everything expected must be there and not be empty; the loop after it reports what is
    // there but was not expected.
    for (const ResourceKey& key : catalogue) {
        const auto it = resources.find(key);
        if (it == resources.end())
            ADD_FAILURE() << "missing: " << Describe(key);
        else
            EXPECT_FALSE(it->second.empty()) << "empty: " << Describe(key);
    }
    for (const auto& entry : resources)
        EXPECT_TRUE(catalogue.count(entry.first)) << "not in the script: " << Describe(entry.first);
}

// Each resource that the script takes from a file carries that file: a picture, a sound or the
// manifest byte for byte, the About bitmap without its file header, each of the icon's images.
TEST_P(ResourceCatalogue, CarriesTheFilesOfTheScript)
{
    HMODULE hModule = GetParam().pfnModule();
    ASSERT_NE(hModule, nullptr);
    // Counts the compared files, so that the test cannot pass when the script yielded no file
    // entries at all.
    int nFiles = 0;
    for (const ScriptEntry& entry : TheScript().entries) {
        if (entry.file.empty())
            continue;
        ++nFiles;
        const auto& [type, name, nLanguage] = entry.key;
        SCOPED_TRACE(Describe(entry.key) + " from " + entry.file);
        const std::vector<uint8_t> file = ScriptFileBytes(entry.file);
        ASSERT_FALSE(file.empty()) << "cannot read the file";
        const std::vector<uint8_t> resource = ResourceBytes(hModule, AsResourceName(type), AsResourceName(name), nLanguage);
        if (type == ResourceName(RT_BITMAP)) {
            ASSERT_GT(file.size(), sizeof(BITMAPFILEHEADER));
            // A bitmap resource starts directly with its info header; the 14-byte BITMAPFILEHEADER
            // exists only in the file.
            EXPECT_TRUE(resource == std::vector<uint8_t>(file.begin() + sizeof(BITMAPFILEHEADER), file.end()));
        } else if (type == ResourceName(RT_GROUP_ICON)) {
            const std::vector<IconImage> images = IconFileImages(file);
            const std::vector<int> ids = GroupIconIds(hModule, name, nLanguage);
            // The loop uses one index for the images of the file and the ids of the group, so both
            // must have the same number and the same order.
            ASSERT_EQ(ids.size(), images.size()) << "images in the group";
            ASSERT_GE(resource.size(), 6 + 14 * images.size());
            for (size_t i = 0; i < images.size(); ++i) {
                EXPECT_TRUE(std::equal(images[i].description.begin(), images[i].description.end(),
                                       resource.begin() + 6 + 14 * i))
                    << "description of image " << i;
                EXPECT_TRUE(ResourceBytes(hModule, RT_ICON, MAKEINTRESOURCEA(ids[i]), nLanguage) == images[i].image)
                    << "image " << i << " (icon " << ids[i] << ")";
            }
        } else {
            EXPECT_TRUE(resource == file) << resource.size() << " bytes embedded, " << file.size() << " in the file";
        }
    }
    EXPECT_GT(nFiles, 0);
}

// The program's own lookups, by id and type only, as the saver makes them.
TEST_P(ResourceCatalogue, IdsResolveByTypeAlone)
{
    HMODULE hModule = GetParam().pfnModule();
    ASSERT_NE(hModule, nullptr);
    // FindResource takes the name before the type, the reverse of their order in the key.
    for (const ScriptEntry& entry : TheScript().entries)
        EXPECT_NE(FindResourceA(hModule, AsResourceName(std::get<1>(entry.key)), AsResourceName(std::get<0>(entry.key))),
                  nullptr)
            << Describe(entry.key);
}

INSTANTIATE_TEST_SUITE_P(Module, ResourceCatalogue, testing::ValuesIn(kModules),
                         [](const testing::TestParamInfo<ModuleCase>& info) { return info.param.pszName; });

// Every sound that the clocks play is a sound of the script, and every control id that the
// dialog procedures use is a control in every language.
TEST(ResourceScript, HoldsWhatTheCodeUses)
{
    ASSERT_TRUE(TheScript().error.empty()) << TheScript().error;
    std::set<ResourceKey> declared;
    for (const ScriptEntry& entry : TheScript().entries)
        declared.insert(entry.key);
    for (int nId : {kSoundTic, kSoundTac, kSoundAlarmTicking, kSoundDoorOpens, kSoundCall, kSoundLastCallDoorCloses,
                    kSoundSpecialDayCall, kSoundHalfHourMelody, kSoundQuarterPastMelody, kSoundThreeQuarterMelody,
                    kSoundFullHourMelody, kSoundHourStrike})
        EXPECT_TRUE(declared.count({"WAVE", "#" + std::to_string(nId), kNeutral})) << "sound " << nId;
    // Both dialogs of a language go into one set, so a control id counts as present when either of
    // them has it.
    std::map<WORD, std::set<int32_t>> controls;
    for (const Dialog& dialog : TheScript().dialogs)
        for (const Control& control : dialog.controls)
            controls[dialog.nLanguage].insert(control.nId);
    EXPECT_EQ(controls.size(), 10u) << "ten languages";
    // Each IDC_ number defined in the header is demanded in each language. A new one therefore
    // needs a control in all the translations before this test passes.
    for (const auto& [name, value] : ScriptSymbols()) {
        if (name.compare(0, 4, "IDC_") == 0) {
            for (const auto& [nLanguage, ids] : controls)
                EXPECT_TRUE(ids.count(std::stoi(value))) << name << " in language " << nLanguage;
        }
    }
}

// Each dialog of this program is the script's, control by control.
TEST(DialogTemplates, MatchTheScript)
{
    ASSERT_TRUE(TheScript().error.empty()) << TheScript().error;
    ASSERT_EQ(TheScript().dialogs.size(), 20u) << "two dialogs in ten languages";
    for (const Dialog& expected : TheScript().dialogs) {
        SCOPED_TRACE(testing::PrintToString(expected));
        std::string error;
        // Read with the language of the script's dialog, so each translation is compared with its
        // own text. The trace above names the dialog in every message that follows.
        const Dialog actual = ReadDialog(expected.nId, expected.nLanguage, error);
        ASSERT_FALSE(actual.controls.empty()) << error;
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(actual.nStyle, expected.nStyle) << std::hex << actual.nStyle;
        EXPECT_EQ(actual.nExStyle, expected.nExStyle);
        EXPECT_EQ(actual.cx, expected.cx);
        EXPECT_EQ(actual.cy, expected.cy);
        EXPECT_EQ(actual.caption, expected.caption);
        EXPECT_EQ(actual.nPointSize, expected.nPointSize);
        EXPECT_EQ(actual.nWeight, expected.nWeight);
        EXPECT_EQ(actual.nItalic, expected.nItalic);
        EXPECT_EQ(actual.nCharset, expected.nCharset);
        EXPECT_EQ(actual.typeface, expected.typeface);
        ASSERT_EQ(actual.controls.size(), expected.controls.size());
        // Controls are compared by position and not looked up by id, because their order in the
        // template is also the order in which the Tab key visits them.
        for (size_t i = 0; i < expected.controls.size(); ++i) {
            const Control& a = actual.controls[i];
            const Control& e = expected.controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " (expected id " + std::to_string(e.nId) + ")");
            EXPECT_EQ(a.nId, e.nId);
            // Window class names are case-insensitive; the resource compiler may store them upper-case.
            EXPECT_EQ(lstrcmpiA(a.windowClass.c_str(), e.windowClass.c_str()), 0)
                << a.windowClass << " for " << e.windowClass;
            EXPECT_EQ(a.nStyle, e.nStyle) << std::hex << a.nStyle;
            EXPECT_EQ(a.text, e.text);
            EXPECT_EQ(std::make_tuple(a.x, a.y, a.cx, a.cy), std::make_tuple(e.x, e.y, e.cx, e.cy));
        }
    }
}

// The credit line is the one text that the two languages word differently.
TEST(DialogTemplates, CreditLineIsTranslated)
{
    std::string error;
    const Dialog english = ReadDialog(150, kEnglish, error);
    const Dialog french = ReadDialog(150, kFrench, error);
    ASSERT_FALSE(english.controls.empty());
    ASSERT_FALSE(french.controls.empty());
    // Takes the last control of the template as the credit line, so a control added after it in
    // the script would make this test compare something else.
    EXPECT_NE(english.controls.back().text, french.controls.back().text);
}

// ------------------------------------------------------------------ the saver's name

// String 1 of block 1 (strings 0 to 15): each string is its length and its UTF-16 characters.
TEST(SaverName, IsStringOneInFrench)
{
    const std::vector<uint8_t> block = ResourceBytes(nullptr, RT_STRING, MAKEINTRESOURCEA(1), kFrench);
    ASSERT_GE(block.size(), 4u);
    // Lengths count characters, without a terminator, and unused strings are stored as a single
    // zero word. With string 0 empty, string 1 starts at byte 2.
    size_t nAt = 2 + 2 * U16(&block[0]); // past string 0
    ASSERT_LE(nAt + 2, block.size());
    const size_t nLength = U16(&block[nAt]);
    ASSERT_LE(nAt + 2 + 2 * nLength, block.size());
    std::string name;
    for (size_t i = 0; i < nLength; ++i)
        name += static_cast<char>(U16(&block[nAt + 2 + 2 * i]));
    EXPECT_EQ(name, "Vantrel");

    char sz[64] = "";
    // The same string through the system's own lookup, which returns the number of characters
    // without the terminator: 7 for this name.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 1, sz, sizeof sz), 7);
    EXPECT_STREQ(sz, "Vantrel");
}

// ------------------------------------------------------------------ the manifest

// The attributes of the first element named pszElement at or after the position nFrom.
std::map<std::string, std::string> Attributes(const std::string& text, const char* pszElement, size_t nFrom)
{
    std::map<std::string, std::string> attributes;
    const size_t nStart = text.find(std::string("<") + pszElement, nFrom);
    if (nStart == std::string::npos)
        return attributes;
    // Only the text up to the next '>' is searched, so attributes of later elements are not picked
    // up. An element that is not found gives an empty map.
    const std::string element = text.substr(nStart, text.find('>', nStart) - nStart);
    static const std::regex s_attribute(R"(([A-Za-z]+)\s*=\s*["']([^"']*)["'])");
    for (std::sregex_iterator it(element.begin(), element.end(), s_attribute), end; it != end; ++it)
        attributes[(*it)[1]] = (*it)[2];
    return attributes;
}

TEST(Manifest, AsksForCommonControlsSix)
{
    const std::vector<uint8_t> bytes = ResourceBytes(nullptr, RT_MANIFEST, MAKEINTRESOURCEA(1), kEnglish);
    ASSERT_FALSE(bytes.empty());
    const std::string text(bytes.begin(), bytes.end());
    // The search for the identity starts at the dependency, so that an assemblyIdentity standing
    // earlier in the manifest is passed over.
    const size_t nDependency = text.find("<dependentAssembly>");
    ASSERT_NE(nDependency, std::string::npos) << text;
    const auto identity = Attributes(text, "assemblyIdentity", nDependency);
#ifdef _WIN64
    const char* pszArchitecture = "amd64";
#else
    const char* pszArchitecture = "x86";
#endif
    const std::map<std::string, std::string> expected = {
        {"type", "win32"},
        {"name", "Microsoft.Windows.Common-Controls"},
        {"version", "6.0.0.0"},
        {"processorArchitecture", pszArchitecture},
        {"publicKeyToken", "6595b64144ccf1df"},
        {"language", "*"},
    };
    // Whole maps are compared, so an attribute too many fails the test just as a missing or
    // different one does.
    EXPECT_EQ(identity, expected);

    // The loader has acted on it: this program gets the common controls from the side-by-side
    // assembly of version 6, not the system directory's copy. (Wine's copy there reports 5.81
    // through DllGetVersion, so the path is what tells them apart.)
    HMODULE hControls = LoadLibraryA("comctl32.dll");
    ASSERT_NE(hControls, nullptr);
    char szPath[MAX_PATH] = "";
    GetModuleFileNameA(hControls, szPath, sizeof szPath);
    std::string path = szPath;
    // The letter case of the loaded path is not fixed, so it is lowered to suit the lower-case
    // text searched for.
    for (char& c : path)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Side-by-side directories are named by architecture, assembly, key token and version. The
    // text searched for starts at the assembly and stops after "6.0.", so the architecture and the
    // build number do not matter.
    EXPECT_NE(path.find("microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::string::npos) << szPath;
}

// ------------------------------------------------------------------ the version block

// version.dll is not linked into the test program: reach it through its DLL.
struct VersionApi {
    // Null until the constructor has found the functions; the test asserts all three before it
    // calls any of them.
    DWORD(WINAPI* pfnSize)(LPCSTR, LPDWORD) = nullptr;
    BOOL(WINAPI* pfnInfo)(LPCSTR, DWORD, DWORD, LPVOID) = nullptr;
    BOOL(WINAPI* pfnQuery)(LPCVOID, LPCSTR, LPVOID*, PUINT) = nullptr;
    VersionApi()
    {
        HMODULE hVersion = LoadLibraryA("version.dll");
        // The step through void* avoids the compiler's warning about a cast between different
        // function types. The library is not released, so the pointers stay valid.
        pfnSize = reinterpret_cast<decltype(pfnSize)>(
            reinterpret_cast<void*>(GetProcAddress(hVersion, "GetFileVersionInfoSizeA")));
        pfnInfo = reinterpret_cast<decltype(pfnInfo)>(
            reinterpret_cast<void*>(GetProcAddress(hVersion, "GetFileVersionInfoA")));
        pfnQuery =
            reinterpret_cast<decltype(pfnQuery)>(reinterpret_cast<void*>(GetProcAddress(hVersion, "VerQueryValueA")));
    }
};

// Holds a function for the path, so that it is worked out when the test runs. The version
// functions take a file name and not a module handle, hence a table apart from kModules.
struct FileCase {
    const char* pszName;
    std::string (*pfnPath)();
};

void PrintTo(const FileCase& c, std::ostream* pStream) { *pStream << c.pszName; }

std::string ProgramPath()
{
    char sz[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, sz, sizeof sz);
    return sz;
}

class VersionBlock : public testing::TestWithParam<FileCase> {};

const char kAnyText[] = "*"; // any text, left to the maker

TEST_P(VersionBlock, ShowsVersion4331InFrench)
{
    const std::string path = GetParam().pfnPath();
    const VersionApi api;
    ASSERT_TRUE(api.pfnSize && api.pfnInfo && api.pfnQuery);
    DWORD nHandle = 0;
    const DWORD nSize = api.pfnSize(path.c_str(), &nHandle);
    ASSERT_GT(nSize, 0u) << path;
    // The pointers that the queries return lead into this buffer, so it has to live until the last
    // value has been read.
    std::vector<uint8_t> info(nSize);
    ASSERT_TRUE(api.pfnInfo(path.c_str(), 0, nSize, info.data()));

    void* pValue = nullptr;
    UINT nLength = 0;
    ASSERT_TRUE(api.pfnQuery(info.data(), "\\", &pValue, &nLength));
    ASSERT_EQ(nLength, sizeof(VS_FIXEDFILEINFO));
    const auto* pFixed = static_cast<const VS_FIXEDFILEINFO*>(pValue);
    EXPECT_EQ(pFixed->dwSignature, 0xFEEF04BDu);
    // Each half holds two 16-bit numbers: 0x00040003 is 4 and 3, 0x00030001 is 3 and 1, together
    // 4.3.3.1.
    EXPECT_EQ(pFixed->dwFileVersionMS, 0x00040003u);
    EXPECT_EQ(pFixed->dwFileVersionLS, 0x00030001u);
    EXPECT_EQ(pFixed->dwProductVersionMS, 0x00040003u);
    EXPECT_EQ(pFixed->dwProductVersionLS, 0x00030001u);
    EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(pFixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    // Only the flags that the mask declares valid have a meaning, so the others are left out.
    EXPECT_EQ(pFixed->dwFileFlags & pFixed->dwFileFlagsMask, 0u) << "no debug, pre-release or patched flag";

    ASSERT_TRUE(api.pfnQuery(info.data(), "\\VarFileInfo\\Translation", &pValue, &nLength));
    ASSERT_EQ(nLength, 4u) << "one translation";
    // The language 0x040C is French, and code page 1200 is UTF-16. Since 1200 is 0x04B0, the two
    // together give the name 040c04b0 of the string table queried below.
    EXPECT_EQ(static_cast<const WORD*>(pValue)[0], 0x040C);
    EXPECT_EQ(static_cast<const WORD*>(pValue)[1], 1200);

    const std::pair<const char*, const char*> kStrings[] = {
        {"Comments", "Screen Saver"},    {"CompanyName", kAnyText},        {"FileDescription", "Vantrel"},
        {"FileVersion", "4, 3, 3, 1"},   {"InternalName", "Vantrel"},      {"LegalCopyright", LEGAL_NOTICE},
        {"OriginalFilename", "Vantrel.scr"}, {"ProductName", "Vantrel"},   {"ProductVersion", "4, 3, 3, 1"},
    };
    for (const auto& field : kStrings) {
        const std::string query = std::string("\\StringFileInfo\\040c04b0\\") + field.first;
        // Cleared for each field, so that a failed query cannot leave the previous field's value
        // to be compared.
        pValue = nullptr;
        const bool bFound = api.pfnQuery(info.data(), query.c_str(), &pValue, &nLength) && pValue;
        EXPECT_TRUE(bFound) << field.first;
        if (!bFound)
            continue;
        const std::string value(static_cast<const char*>(pValue));
        // Turned into a string to compare the text and not the addresses. The company name only
        // has to be present and not empty.
        if (std::string(field.second) == kAnyText)
            EXPECT_FALSE(value.empty()) << field.first;
        else
            EXPECT_EQ(value, field.second) << field.first;
    }
}

// The system reads the block from the files on disk here, the running test program's and the
// saver's alike.
INSTANTIATE_TEST_SUITE_P(BothFiles, VersionBlock,
                         testing::Values(FileCase{"TestProgram", ProgramPath}, FileCase{"Saver", SaverPath}),
                         [](const testing::TestParamInfo<FileCase>& info) { return info.param.pszName; });

} // namespace

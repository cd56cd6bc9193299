// How each settings value's bytes read and write.
#include "settings/settings_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// Decodes a value from its stored bytes, as the store does, into a record of defaults.
ClockSettings Decode(int nValue, const void* pData, size_t nSize)
{
    // The result of DecodeSettingData is dropped, so data it refuses shows up here as an unchanged
    // default.
    ClockSettings settings;
    DecodeSettingData(g_aSettingValues[nValue], static_cast<const uint8_t*>(pData), nSize, settings);
    return settings;
}

// Value 5 is "TicTac" in the table, standing in for the flags in general.
bool DecodeFlag(const void* pData, size_t nSize) { return Decode(5, pData, nSize).bTicTac; }

TEST(SettingsCodec, TableNamesAndOrder)
{
    const char* apszNames[] = {"Clock",       "Disable on monitor turn off", "Bell hours", "Bell half-hours",
                               "Bell quart-hours", "TicTac", "Quiet hours", "Quiet from", "Quiet until",
                               "Volume", "Monitors", "Keep proportions",
                               "Pixel shift", "Night dim", "Night brightness", "Night warm"};
    for (int i = 0; i < kSettingValueCount; ++i)
        EXPECT_STREQ(g_aSettingValues[i].pszName, apszNames[i]);
    EXPECT_EQ(g_aSettingValues[0].kind, kSettingNumber);
}

TEST(SettingsCodec, FlagIsTrueExactlyWhenTheFirstByteIsTheCharacterOne)
{
    struct Case {
        const char* pszData;
        size_t nSize;
        bool bExpected;
    };
    // The sizes include the terminating NUL. Only the first byte counts: "10" is true because it
    // starts with the character 1 (0x31), while the byte 0x01 is not that character.
    const Case aCases[] = {
        {"0", 2, false}, {"1", 2, true}, {"10", 3, true}, {"true", 5, false},
        {"\x01\0\0\0", 4, false}, // the DWORD 1
        {"", 0, false},           // no data bytes: read as zero
    };
    for (const Case& c : aCases)
        EXPECT_EQ(DecodeFlag(c.pszData, c.nSize), c.bExpected) << '"' << c.pszData << '"';
}

TEST(SettingsCodec, ClockIsTheFirstFourBytesLittleEndianWhateverTheType)
{
    const uint8_t abTwo[] = {2, 0, 0, 0};
    EXPECT_EQ(Decode(0, abTwo, 4).nClock, 2);
    // The two bytes 0x32 and 0 are taken as a number, not parsed as text, so the clock is 50 and
    // not 2.
    EXPECT_EQ(Decode(0, "2", 2).nClock, 0x32); // the string "2": an unknown clock
    const uint8_t abAllSet[] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Decode(0, abAllSet, 4).nClock, -1);
    const uint8_t abShort[] = {1};
    EXPECT_EQ(Decode(0, abShort, 1).nClock, 1); // missing bytes read as zero
}

TEST(SettingsCodec, QuietHoursAndVolume)
{
    // The default quiet time of 1320 to 420 is 22:00 to 07:00, in minutes since midnight.
    const ClockSettings defaults;
    EXPECT_FALSE(defaults.bQuietHours);
    EXPECT_EQ(defaults.nQuietFrom, 1320);
    EXPECT_EQ(defaults.nQuietUntil, 420);
    EXPECT_EQ(defaults.nVolume, 100);
    EXPECT_TRUE(Decode(6, "1", 2).bQuietHours);
    EXPECT_FALSE(Decode(6, "0", 2).bQuietHours);
    EXPECT_EQ(defaults.nMonitors, 0);
    EXPECT_FALSE(defaults.bKeepProportions);
    EXPECT_TRUE(Decode(11, "1", 2).bKeepProportions);
    EXPECT_FALSE(Decode(11, "0", 2).bKeepProportions);
    EXPECT_FALSE(defaults.bPixelShift);
    EXPECT_TRUE(Decode(12, "1", 2).bPixelShift);
    EXPECT_FALSE(Decode(12, "0", 2).bPixelShift);

    // A number inside its range is kept, one outside it reads as the default.
    struct Case {
        int nValue;
        uint32_t nStored;
        int32_t nExpected;
    };
    // Each row is the table index, the stored number and the number read. The limits are tried on
    // both sides: 1439 is the last minute of a day and 1440 is already outside. 0xFFFFFFFF and
    // 0x80000000 are negative as int32_t and read as the default too.
    const Case aCases[] = {
        {7, 0, 0},          {7, 1439, 1439},    {7, 1440, 1320},    {7, 0xFFFFFFFF, 1320}, {7, 0x80000000, 1320},
        {8, 0, 0},          {8, 1439, 1439},    {8, 1440, 420},     {8, 0xFFFFFFFF, 420},
        {9, 0, 0},          {9, 50, 50},        {9, 100, 100},      {9, 101, 100},         {9, 0xFFFFFFFF, 100},
        {10, 0, 0},         {10, 1, 1},         {10, 2, 2},         {10, 3, 0},            {10, 0xFFFFFFFF, 0},
    };
    for (const Case& c : aCases) {
        const SettingValue& value = g_aSettingValues[c.nValue];
        // Lowest byte first, whatever the host's byte order: 1439 is 0x059F and becomes 9F 05 00
        // 00.
        const uint8_t abData[4] = {static_cast<uint8_t>(c.nStored), static_cast<uint8_t>(c.nStored >> 8),
                                   static_cast<uint8_t>(c.nStored >> 16), static_cast<uint8_t>(c.nStored >> 24)};
        ClockSettings settings;
        // 12345 is neither a default nor an expected result, so the check proves that an
        // out-of-range number writes the default and does not merely leave the field alone.
        settings.*value.pnNumber = 12345;
        DecodeSettingData(value, abData, sizeof abData, settings);
        EXPECT_EQ(settings.*value.pnNumber, c.nExpected) << value.pszName << " stored as " << c.nStored;
    }
    // "Clock" keeps any number: the saver reports an unknown clock itself.
    const uint8_t abLarge[] = {0x40, 0x42, 0x0F, 0x00};
    EXPECT_EQ(Decode(0, abLarge, 4).nClock, 1000000);
}

TEST(SettingsCodec, NightValues)
{
    const ClockSettings defaults;
    EXPECT_FALSE(defaults.bNightDim);
    EXPECT_EQ(defaults.nNightBrightness, 30);
    EXPECT_FALSE(defaults.bNightWarm);
    EXPECT_EQ(g_aSettingValues[13].kind, kSettingFlag);
    EXPECT_EQ(g_aSettingValues[14].kind, kSettingNumber);
    EXPECT_EQ(g_aSettingValues[15].kind, kSettingFlag);

    // Each row: the bytes stored for one value and what its field reads; the other fields keep
    // their defaults, so that a row read into the wrong field shows.
    struct Case {
        int nValue;
        const char* pszData;
        size_t nSize;
        int32_t nExpected; // the number read, or for a flag 0 or 1
    };
    const Case aCases[] = {
        {13, "1", 2, 1},         {13, "0", 2, 0},          {13, "10", 3, 1},         {13, "true", 5, 0},
        {13, "\x01\0\0\0", 4, 0}, // the DWORD 1
        {13, "", 0, 0},          {15, "1", 2, 1},          {15, "0", 2, 0},          {15, "1\0\0", 4, 1},
        {15, "\x31\0\0\0", 4, 1}, // the DWORD 0x31, whose first byte is '1'
        {15, "", 0, 0},
        {14, "\x05\0\0\0", 4, 5},     // the lowest brightness
        {14, "\x64\0\0\0", 4, 100},   // the highest
        {14, "\x04\0\0\0", 4, 30},    // out of range: the default
        {14, "\x65\0\0\0", 4, 30},    // 101
        {14, "\0\0\0\0", 4, 30},      // 0 would be a black clock
        {14, "\xFF\xFF\xFF\xFF", 4, 30}, // -1
        {14, "\x05\0\0\x80", 4, 30},  // a large negative number with the low byte 5
        {14, "\x05\x01\0\0", 4, 30},  // 261: the low byte alone would be in range
        {14, "\x32", 1, 50},            // short: the missing bytes read as zero
        {14, "", 0, 30},                 // no data bytes: 0, out of range
        {14, "5", 2, 53},                // the string "5": its character code, in range
        {14, "50", 3, 30},               // the string "50": 0x3035, out of range
        {14, "\x14\0\0\0\x09\x09\x09\x09", 8, 20}, // a QWORD's first four bytes
    };
    for (const Case& c : aCases) {
        const ClockSettings settings = Decode(c.nValue, c.pszData, c.nSize);
        const int32_t anRead[] = {settings.bNightDim, settings.nNightBrightness, settings.bNightWarm};
        for (int nField = 0; nField < 3; ++nField) {
            const int32_t anDefault[] = {defaults.bNightDim, defaults.nNightBrightness, defaults.bNightWarm};
            const int32_t nWanted = 13 + nField == c.nValue ? c.nExpected : anDefault[nField];
            EXPECT_EQ(anRead[nField], nWanted) << g_aSettingValues[c.nValue].pszName << " stored as " << c.nSize
                                               << " bytes, field " << nField;
        }
    }
}

TEST(SettingsCodec, DataLongerThanTheBufferIsUnreadable)
{
    // 64 bytes fill the buffer exactly and still read; from 65 bytes on the field is left alone,
    // whatever the bytes say.
    std::string data(kSettingBufferSize + 1, '1');
    data[0] = '0';
    for (int nValue = 0; nValue < kSettingValueCount; ++nValue) {
        const SettingValue& value = g_aSettingValues[nValue];
        for (size_t nSize : {kSettingBufferSize, kSettingBufferSize + 1, size_t{4096}}) {
            data.resize(nSize, '0');
            ClockSettings settings;
            if (value.kind == kSettingNumber)
                settings.*value.pnNumber = 7;
            const bool bRead = DecodeSettingData(value, reinterpret_cast<const uint8_t*>(data.data()), nSize, settings);
            EXPECT_EQ(bRead, nSize <= kSettingBufferSize) << value.pszName << ", " << nSize << " bytes";
            // 0x31313130 is outside every ranged value's range: those read it as their default.
            const int32_t nRead = value.bRanged ? ClockSettings().*value.pnNumber : 0x31313130;
            if (value.kind == kSettingNumber)
                EXPECT_EQ(settings.*value.pnNumber, bRead ? nRead : 7) << value.pszName << ", " << nSize << " bytes";
            else // a readable "0..." reads false; an unreadable value keeps the default
                EXPECT_EQ(settings.*value.pbFlag, !bRead && ClockSettings().*value.pbFlag)
                    << value.pszName << ", " << nSize << " bytes";
        }
    }
}

TEST(SettingsCodec, EncodesWhatItDecodes)
{
    ClockSettings settings;
    settings.nClock = -1;
    settings.bBellHalfHours = false;
    uint8_t abData[kSettingBufferSize] = {};
    ASSERT_EQ(EncodeSettingValue(g_aSettingValues[0], settings, abData), 4u);
    EXPECT_EQ(std::memcmp(abData, "\xFF\xFF\xFF\xFF", 4), 0);
    ASSERT_EQ(EncodeSettingValue(g_aSettingValues[3], settings, abData), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(abData)), "0");
    ASSERT_EQ(EncodeSettingValue(g_aSettingValues[4], settings, abData), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(abData)), "1");

    settings.bQuietHours = true;
    settings.nQuietUntil = 1439;
    settings.nVolume = 37;
    ASSERT_EQ(EncodeSettingValue(g_aSettingValues[6], settings, abData), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(abData)), "1");
    ASSERT_EQ(EncodeSettingValue(g_aSettingValues[8], settings, abData), 4u);
    EXPECT_EQ(std::memcmp(abData, "\x9F\x05\0\0", 4), 0);
    ASSERT_EQ(EncodeSettingValue(g_aSettingValues[9], settings, abData), 4u);
    EXPECT_EQ(std::memcmp(abData, "\x25\0\0\0", 4), 0);

    settings.bNightDim = true;
    settings.nNightBrightness = 5;
    const std::pair<int, std::string> aNight[] = {
        {13, std::string("1\0", 2)}, {14, std::string("\x05\0\0\0", 4)}, {15, std::string("0\0", 2)}};
    for (const auto& [nValue, bytes] : aNight) {
        const size_t nSize = EncodeSettingValue(g_aSettingValues[nValue], settings, abData);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(abData), nSize), bytes) << g_aSettingValues[nValue].pszName;
    }
}

} // namespace

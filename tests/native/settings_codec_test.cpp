// How each settings value's bytes read and write.
#include "settings/settings_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Decodes a value from its bytes, as the store does: a 64-byte buffer, zeros past the data.
ClockSettings Decode(int nValue, const void* pData, size_t nSize)
{
    uint8_t abBuffer[kSettingBufferSize] = {};
    std::memcpy(abBuffer, pData, nSize);
    ClockSettings settings;
    DecodeSettingValue(g_aSettingValues[nValue], abBuffer, settings);
    return settings;
}

bool DecodeFlag(const void* pData, size_t nSize) { return Decode(5, pData, nSize).bTicTac; }

TEST(SettingsCodec, TableNamesAndOrder)
{
    const char* apszNames[] = {"Clock", "Disable on monitor turn off", "Bell hours", "Bell half-hours",
                               "Bell quart-hours", "TicTac"};
    for (int i = 0; i < kSettingValueCount; ++i)
        EXPECT_STREQ(g_aSettingValues[i].pszName, apszNames[i]);
    EXPECT_EQ(g_aSettingValues[0].kind, kSettingDword);
}

TEST(SettingsCodec, FlagIsTrueExactlyWhenTheFirstByteIsTheCharacterOne)
{
    struct Case {
        const char* pszData;
        size_t nSize;
        bool bExpected;
    };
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
    EXPECT_EQ(Decode(0, "2", 2).nClock, 0x32); // the string "2": an unknown clock
    const uint8_t abAllSet[] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Decode(0, abAllSet, 4).nClock, -1);
    const uint8_t abShort[] = {1};
    EXPECT_EQ(Decode(0, abShort, 1).nClock, 1); // missing bytes read as zero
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
}

} // namespace

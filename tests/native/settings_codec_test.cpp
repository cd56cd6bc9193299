// How each settings value's bytes read and write.
#include "settings/settings_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Decodes a value from its stored bytes, as the store does, into a record of defaults.
ClockSettings Decode(int nValue, const void* pData, size_t nSize)
{
    ClockSettings settings;
    DecodeSettingData(g_aSettingValues[nValue], static_cast<const uint8_t*>(pData), nSize, settings);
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
            settings.nClock = 7;
            const bool bRead = DecodeSettingData(value, reinterpret_cast<const uint8_t*>(data.data()), nSize, settings);
            EXPECT_EQ(bRead, nSize <= kSettingBufferSize) << value.pszName << ", " << nSize << " bytes";
            if (value.kind == kSettingDword)
                EXPECT_EQ(settings.nClock, bRead ? 0x31313130 : 7) << value.pszName << ", " << nSize << " bytes";
            else
                EXPECT_EQ(settings.*value.pbFlag, !bRead) << value.pszName << ", " << nSize << " bytes";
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
}

} // namespace

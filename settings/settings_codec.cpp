// The sixteen registry values of the settings and how their bytes read and write.
#include "settings/settings_codec.h"

#include <cstring>

// Describes each setting by name, kind, field and range, and converts one value at a time between
// its stored bytes and its ClockSettings field. For loading, DecodeSettingData checks the size and
// pads the data, then DecodeSettingValue interprets it; EncodeSettingValue does the reverse. A
// row's kind selects which member pointer is followed, and the other is null, so the two must
// agree.
const SettingValue g_aSettingValues[kSettingValueCount] = {
    {"Clock", kSettingNumber, &ClockSettings::nClock, nullptr, false, 0, 0},
    {"Disable on monitor turn off", kSettingFlag, nullptr, &ClockSettings::bDisableOnMonitorOff, false, 0, 0},
    {"Bell hours", kSettingFlag, nullptr, &ClockSettings::bBellHours, false, 0, 0},
    {"Bell half-hours", kSettingFlag, nullptr, &ClockSettings::bBellHalfHours, false, 0, 0},
    {"Bell quart-hours", kSettingFlag, nullptr, &ClockSettings::bBellQuarterHours, false, 0, 0},
    {"TicTac", kSettingFlag, nullptr, &ClockSettings::bTicTac, false, 0, 0},
    {"Quiet hours", kSettingFlag, nullptr, &ClockSettings::bQuietHours, false, 0, 0},
    {"Quiet from", kSettingNumber, &ClockSettings::nQuietFrom, nullptr, true, 0, 24 * 60 - 1},
    {"Quiet until", kSettingNumber, &ClockSettings::nQuietUntil, nullptr, true, 0, 24 * 60 - 1},
    {"Volume", kSettingNumber, &ClockSettings::nVolume, nullptr, true, 0, 100},
    {"Monitors", kSettingNumber, &ClockSettings::nMonitors, nullptr, true, 0, 2},
    {"Keep proportions", kSettingFlag, nullptr, &ClockSettings::bKeepProportions, false, 0, 0},
    {"Pixel shift", kSettingFlag, nullptr, &ClockSettings::bPixelShift, false, 0, 0},
    {"Night dim", kSettingFlag, nullptr, &ClockSettings::bNightDim, false, 0, 0},
    {"Night brightness", kSettingNumber, &ClockSettings::nNightBrightness, nullptr, true, kNightBrightnessMin,
     kNightBrightnessMax},
    {"Night warm", kSettingFlag, nullptr, &ClockSettings::bNightWarm, false, 0, 0},
};

void DecodeSettingValue(const SettingValue& value, const uint8_t* pData, ClockSettings& settings)
{
    if (value.kind == kSettingNumber) {
        // Widening before the shift keeps a top byte of 0x80 or more out of signed overflow. Bytes
        // 28 05 00 00 give 0x0528, which is 1320, or 22:00 as a quiet time.
        const uint32_t nBits = static_cast<uint32_t>(pData[0]) | static_cast<uint32_t>(pData[1]) << 8 |
                               static_cast<uint32_t>(pData[2]) << 16 | static_cast<uint32_t>(pData[3]) << 24;
        const int32_t nNumber = static_cast<int32_t>(nBits);
        const bool bInRange = !value.bRanged || (nNumber >= value.nMin && nNumber <= value.nMax);
        // An out-of-range number is replaced, not clamped: a night brightness of 3 becomes the
        // default 30, not the minimum 5.
        settings.*value.pnNumber = bInRange ? nNumber : ClockSettings().*value.pnNumber;
    } else {
        settings.*value.pbFlag = pData[0] == '1';
    }
}

bool DecodeSettingData(const SettingValue& value, const uint8_t* pData, size_t nSize, ClockSettings& settings)
{
    if (nSize > kSettingBufferSize)
        return false;
    // The zero fill lets short data decode without reading past its end: an empty flag reads as
    // false, even where the default is true.
    uint8_t abBuffer[kSettingBufferSize] = {};
    // memcpy must not get a null pointer even for zero bytes, so empty data skips it.
    if (nSize > 0)
        std::memcpy(abBuffer, pData, nSize);
    DecodeSettingValue(value, abBuffer, settings);
    return true;
}

// The caller's buffer needs room for four bytes. Numbers are written without a range check, which
// happens only on decoding.
size_t EncodeSettingValue(const SettingValue& value, const ClockSettings& settings, uint8_t* pData)
{
    if (value.kind == kSettingNumber) {
        const uint32_t nBits = static_cast<uint32_t>(settings.*value.pnNumber);
        for (int i = 0; i < 4; ++i)
            pData[i] = static_cast<uint8_t>(nBits >> (8 * i));
        return 4;
    }
    pData[0] = static_cast<uint8_t>('0' + (settings.*value.pbFlag ? 1 : 0));
    // The terminating NUL counts towards the returned size.
    pData[1] = 0;
    return 2;
}

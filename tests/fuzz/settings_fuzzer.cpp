// Fuzzes the decoding of the settings values: any bytes of any length, whatever the registry
// type, read into each of the fields as the store reads them.
#include "settings/settings_codec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool bHolds, const char* pszWhat)
{
    if (!bHolds) {
        std::fprintf(stderr, "settings_fuzzer: %s\n", pszWhat);
        std::abort();
    }
}

bool SameSettings(const ClockSettings& a, const ClockSettings& b)
{
    return a.nClock == b.nClock && a.bDisableOnMonitorOff == b.bDisableOnMonitorOff && a.bBellHours == b.bBellHours &&
           a.bBellHalfHours == b.bBellHalfHours && a.bBellQuarterHours == b.bBellQuarterHours &&
           a.bTicTac == b.bTicTac && a.bQuietHours == b.bQuietHours && a.nQuietFrom == b.nQuietFrom &&
           a.nQuietUntil == b.nQuietUntil && a.nVolume == b.nVolume && a.nMonitors == b.nMonitors &&
           a.bKeepProportions == b.bKeepProportions && a.bPixelShift == b.bPixelShift && a.bNightDim == b.bNightDim &&
           a.nNightBrightness == b.nNightBrightness && a.bNightWarm == b.bNightWarm;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The input is the data of one registry value; the type is not asked for, so it does not matter.
    // Every row reads the same data, into a record of defaults as the store starts from.
    ClockSettings settings;
    for (const SettingValue& value : g_aSettingValues) {
        const ClockSettings before = settings;
        const bool bRead = DecodeSettingData(value, pData, nSize, settings);
        Check(bRead == (nSize <= kSettingBufferSize), "only data that fits the buffer is read");
        if (!bRead)
            Check(SameSettings(settings, before), "unreadable data changed a field");
    }
    if (nSize > kSettingBufferSize)
        return 0;

    // What was read is what the bytes say; saving the record and loading it again gives it back.
    int32_t nExpected = 0;
    for (size_t i = 0; i < 4 && i < nSize; ++i)
        nExpected = static_cast<int32_t>(static_cast<uint32_t>(nExpected) | uint32_t{pData[i]} << (8 * i));
    for (const SettingValue& value : g_aSettingValues) {
        if (value.kind != kSettingNumber)
            continue;
        const bool bInRange = !value.bRanged || (nExpected >= value.nMin && nExpected <= value.nMax);
        Check(settings.*value.pnNumber == (bInRange ? nExpected : ClockSettings().*value.pnNumber),
              "a number is not its first four bytes, or its default when out of range");
    }
    for (const SettingValue& value : g_aSettingValues)
        if (value.kind == kSettingFlag)
            Check(settings.*value.pbFlag == (nSize > 0 && pData[0] == '1'), "a flag is not its first byte being '1'");
    ClockSettings reloaded;
    reloaded.nClock = ~settings.nClock;
    reloaded.nVolume = ~settings.nVolume;
    reloaded.nNightBrightness = ~settings.nNightBrightness;
    for (const SettingValue& value : g_aSettingValues) {
        uint8_t abStored[kSettingBufferSize];
        const size_t nStored = EncodeSettingValue(value, settings, abStored);
        Check(nStored <= sizeof abStored, "a stored value overflows the buffer");
        DecodeSettingData(value, abStored, nStored, reloaded);
    }
    Check(SameSettings(settings, reloaded), "a saved record does not load back");
    return 0;
}

// The settings record and the sixteen named values that store it, as a table that drives both
// loading and saving. No store here: only how each value's bytes become a field.
#pragma once
#include <cstddef>
#include <cstdint>

struct ClockSettings {
    int32_t nClock = 0;               // 0 bird clock, 1 Westminster, 2 alarm clock; not range-checked
    bool bDisableOnMonitorOff = true; // end the saver when the monitor powers down
    bool bBellHours = true;           // chime or call on the hour
    bool bBellHalfHours = true;       // chime or call on the half-hour
    bool bBellQuarterHours = true;    // quarter chimes
    bool bTicTac = true;              // tick sounds
    bool bQuietHours = false;         // no sound starts inside the quiet time
    int32_t nQuietFrom = 22 * 60;     // quiet time's first minute after local midnight, 0 to 1439
    int32_t nQuietUntil = 7 * 60;     // first minute after it; equal to nQuietFrom: no quiet time
    int32_t nVolume = 100;            // per cent of each sound's own level, 0 (silent) to 100
    int32_t nMonitors = 0;            // 0 the main monitor, 1 every monitor, 2 across all of them
    bool bKeepProportions = false;    // each view at the design's 4:3, black bars around it
    bool bPixelShift = false;         // the picture moves a few pixels along a slow path (OLED screens)
    bool bNightDim = false;           // the picture dimmed inside the quiet time, sounds or not
    int32_t nNightBrightness = 30;    // how bright it is then, per cent of its own pixel values
    bool bNightWarm = false;          // dimmed, also warm: red kept, green and blue lowered
};

// The night brightness's range, which the store, the dialog's slider and the hack's option share.
constexpr int32_t kNightBrightnessMin = 5;
constexpr int32_t kNightBrightnessMax = 100;

constexpr size_t kSettingBufferSize = 64;

enum SettingKind {
    kSettingNumber, // a 32-bit number, read as the first four bytes, little-endian, whatever the
                    // stored type; a number outside its range, when it has one, reads as the default
    kSettingFlag,   // the text "0"/"1", true exactly when the first byte is '1'
};

struct SettingValue {
    const char* pszName;
    SettingKind kind;
    int32_t ClockSettings::*pnNumber; // for kSettingNumber
    bool ClockSettings::*pbFlag;      // for kSettingFlag
    bool bRanged;                     // kSettingNumber only: whether nMin and nMax apply
    int32_t nMin;                     // smallest number kept
    int32_t nMax;                     // largest number kept
};

constexpr int kSettingValueCount = 16;
extern const SettingValue g_aSettingValues[kSettingValueCount];

// Sets the value's field from a 64-byte buffer holding the value's data (zeros past its end).
void DecodeSettingValue(const SettingValue& value, const uint8_t* pData, ClockSettings& settings);

// Sets the value's field from its stored data of nSize bytes, as the registry hands it over:
// bytes past the data read as zero, and data longer than the 64-byte buffer is unreadable and
// leaves the field as it was. False when the field was not set.
bool DecodeSettingData(const SettingValue& value, const uint8_t* pData, size_t nSize, ClockSettings& settings);

// The bytes stored for the value: 4 for the clock, 2 ("0" or "1" and a NUL) for a flag.
size_t EncodeSettingValue(const SettingValue& value, const ClockSettings& settings, uint8_t* pData);

// Loading and saving the settings under the current user's registry key.
#include "settings/settings_store_win32.h"

#include <windows.h>

namespace {

bool OpenSettingsKey(HKEY& hKey)
{
    return RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &hKey, nullptr) == ERROR_SUCCESS;
}

} // namespace

bool LoadSettings(ClockSettings& settings)
{
    HKEY hKey = nullptr;
    if (!OpenSettingsKey(hKey))
        return false;
    settings = ClockSettings();
    uint8_t abData[kSettingBufferSize];
    for (const SettingValue& value : g_aSettingValues) {
        // The query fails for data that needs more than the buffer: the field keeps its default.
        DWORD nSize = sizeof abData;
        if (RegQueryValueExA(hKey, value.pszName, nullptr, nullptr, abData, &nSize) == ERROR_SUCCESS)
            DecodeSettingData(value, abData, nSize, settings);
    }
    RegCloseKey(hKey);
    return true;
}

bool SaveSettings(const ClockSettings& settings)
{
    HKEY hKey = nullptr;
    if (!OpenSettingsKey(hKey))
        return false;
    bool bStored = true;
    for (const SettingValue& value : g_aSettingValues) {
        uint8_t abData[4];
        const size_t nSize = EncodeSettingValue(value, settings, abData);
        const DWORD nType = value.kind == kSettingNumber ? REG_DWORD : REG_SZ;
        // A value that cannot be written keeps what it held; the others are still written.
        if (RegSetValueExA(hKey, value.pszName, 0, nType, abData, static_cast<DWORD>(nSize)) != ERROR_SUCCESS)
            bStored = false;
    }
    RegCloseKey(hKey);
    return bStored;
}

// The per-user settings in the registry: HKEY_CURRENT_USER\Software\Talmori\Vantrel.
#pragma once
#include "settings/settings_codec.h"

// The key under HKEY_CURRENT_USER; numbers are stored as REG_DWORD, flags as REG_SZ.
constexpr const char* kSettingsKey = "Software\\Talmori\\Vantrel";

// Fills the record from the registry, each missing or unreadable value keeping its default.
// False, with the record untouched, when the key cannot be opened or created.
bool LoadSettings(ClockSettings& settings);

// Stores the record; false when the key cannot be opened or created (nothing is stored) or a
// value cannot be written (the others are).
bool SaveSettings(const ClockSettings& settings);

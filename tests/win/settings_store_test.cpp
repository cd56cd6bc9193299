// The settings store against Wine's real registry.
#include "settings/settings_store_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using SetValueFunction = LSTATUS(APIENTRY*)(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD);

// Points this program's import of a registry function at another function and returns the one
// it pointed at: the store's own calls go through the import table, so a test can make the
// registry refuse one write without any hook in the store.
void* RedirectImport(const char* pszFunction, void* pfnNew)
{
    // The module handle of the running program is the address its image is loaded at. The offsets
    // in its headers and import table count from there. Only this program's own table is changed:
    // a DLL in the same process has a table of its own and keeps calling the real function.
    auto* pBase = reinterpret_cast<uint8_t*>(GetModuleHandleA(nullptr));
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        pBase + reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptors, one for each imported DLL, have no count to rely on: the list ends at an
    // entry whose Name is zero.
    for (auto* pDll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(pBase + imports.VirtualAddress); pDll->Name;
         ++pDll) {
        // Two parallel arrays describe the imports of one DLL. The first still holds the names,
        // while the loader has overwritten the second with the functions' addresses. The pointers
        // must advance together, so that the name found at one index belongs to the slot that gets
        // changed.
        const auto* pName = reinterpret_cast<const IMAGE_THUNK_DATA*>(pBase + pDll->OriginalFirstThunk);
        auto* pSlot = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pDll->FirstThunk);
        for (; pName->u1.AddressOfData; ++pName, ++pSlot) {
            // The ordinal test has to come first: an entry imported by number holds no offset to a
            // name, and following it as one would read from an arbitrary address.
            if (IMAGE_SNAP_BY_ORDINAL(pName->u1.Ordinal) ||
                std::strcmp(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(pBase + pName->u1.AddressOfData)->Name,
                            pszFunction) != 0)
                continue;
            DWORD nProtection = 0;
            // The loader may leave the import table read-only, so the slot is made writable for
            // the change. The old protection is kept for the second call below.
            VirtualProtect(&pSlot->u1.Function, sizeof pSlot->u1.Function, PAGE_READWRITE, &nProtection);
            void* pfnOld = reinterpret_cast<void*>(pSlot->u1.Function);
            pSlot->u1.Function = reinterpret_cast<ULONG_PTR>(pfnNew);
            // Puts the earlier protection back. VirtualProtect fails without a place to store the
            // previous value, so the same variable serves as both input and output.
            VirtualProtect(&pSlot->u1.Function, sizeof pSlot->u1.Function, nProtection, &nProtection);
            // The first slot with this name ends the search. Passing the returned address to a
            // second call undoes the redirection.
            return pfnOld;
        }
    }
    // No DLL in the table is imported from under this name, and nothing was changed. The caller
    // has to check for this before it uses the result as a function.
    return nullptr;
}

// It must be set before RefuseBellHours gets a call for any other value, since that call is passed
// on through this pointer.
SetValueFunction s_pfnSetValue = nullptr; // the registry's own write while a test redirects it

// The registry refusing to write "Bell hours", as it refuses a value it may not change.
LSTATUS APIENTRY RefuseBellHours(HKEY hKey, LPCSTR pszName, DWORD nReserved, DWORD nType, const BYTE* pData,
                                 DWORD nSize)
{
    // Only this exact name is refused. Other values go on to the real function with their
    // arguments unchanged, so a test can find them in the registry afterwards.
    if (std::strcmp(pszName, "Bell hours") == 0)
        return ERROR_ACCESS_DENIED;
    return s_pfnSetValue(hKey, pszName, nReserved, nType, pData, nSize);
}

// The key's parent made volatile: the system refuses a lasting key under it.
void MakeTheKeysParentVolatile()
{
    // RegDeleteKeyA does not delete a key that still has subkeys, so the settings key goes before
    // its parent. The parent has to go too: RegCreateKeyExA opens an existing key as it is and
    // ignores the volatile option.
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talmori");
    HKEY hParent = nullptr;
    // A failed ASSERT returns from this helper only, not from the test that called it. The test
    // then runs on, though it is already marked as failed.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Talmori", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hParent, nullptr),
              ERROR_SUCCESS);
    // Closing the handle does not remove a volatile key. It stays until it is deleted or its hive
    // is unloaded, so the caller must delete it before a lasting key can be created there again.
    RegCloseKey(hParent);
}

// Starts each test without a settings key and removes the key afterwards. The tests share the
// current user's real registry, so two runs at once under one user would disturb each other. The
// helpers use the registry directly instead of the store, so a mistake made alike in saving and
// loading still shows.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The result is ignored because the key is usually missing here. Deleting it first also covers
    // a key left behind by a run that was cut short.
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }
    void TearDown() override
    {
        // The subkey goes first, because the parent cannot be deleted while it has subkeys.
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talmori"); // volatile after some tests
    }

    // Stores the bytes exactly as given, creating the key if needed. No terminating zero is added:
    // a row that wants one counts it in its data, as Bytes("10", 3) does. The ASSERT macros need a
    // function returning void, so a failure is recorded in the test and not returned.
    static void WriteValue(const char* pszName, DWORD nType, const std::vector<uint8_t>& data)
    {
        HKEY hKey;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(hKey, pszName, 0, nType, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
    }

    // Gives false when the key or the value is missing. The type and data mean something only
    // after true, which is why the tests assert the result before comparing them.
    static bool ReadValue(const char* pszName, DWORD& nType, std::vector<uint8_t>& data)
    {
        HKEY hKey;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        data.assign(256, 0);
        // Goes in as the room in the buffer and comes back as the size of the stored data. The
        // resize below then cuts the buffer to that size, so a comparison checks the length as
        // well as the bytes.
        DWORD nSize = 256;
        const bool bRead = RegQueryValueExA(hKey, pszName, nullptr, &nType, data.data(), &nSize) == ERROR_SUCCESS;
        data.resize(nSize);
        RegCloseKey(hKey);
        return bRead;
    }
};

// The size is passed in because the zeros matter: Bytes("0", 2) gives 0x30 0x00, the character and
// its terminator. A length found by strlen would drop the terminator and stop at the inner zeros
// of a REG_MULTI_SZ.
std::vector<uint8_t> Bytes(const char* psz, size_t nSize) { return std::vector<uint8_t>(psz, psz + nSize); }

TEST_F(SettingsStoreTest, FirstRunCreatesTheKeyAndGivesTheDefaults)
{
    ClockSettings settings;
    // Both fields start away from their defaults, so the checks show that loading writes the
    // defaults and does not merely leave the caller's values alone.
    settings.nClock = 7;
    settings.bTicTac = false;
    EXPECT_TRUE(LoadSettings(settings));
    EXPECT_EQ(settings.nClock, 0);
    EXPECT_TRUE(settings.bDisableOnMonitorOff && settings.bBellHours && settings.bBellHalfHours &&
                settings.bBellQuarterHours && settings.bTicTac);
    EXPECT_FALSE(settings.bNightDim);
    EXPECT_EQ(settings.nNightBrightness, 30);
    EXPECT_FALSE(settings.bNightWarm);
    HKEY hKey;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &hKey), ERROR_SUCCESS);
    // Starts at a number other than the expected 0, so a query that wrote nothing would fail the
    // check.
    DWORD nValues = 99;
    RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nValues, nullptr, nullptr,
                     nullptr, nullptr);
    EXPECT_EQ(nValues, 0u) << "reading creates the empty key";
    RegCloseKey(hKey);
}

TEST_F(SettingsStoreTest, RoundTrip)
{
    for (int32_t nClock = 0; nClock <= 2; ++nClock) {
        // Steps of 7 give 0, 7, 14, 21 and 28, and over these five patterns each of the five flags
        // is both on and off at least once. For example 21 is binary 10101: monitor-off,
        // half-hours and TicTac on, the other two off. The key is not deleted between rounds, so
        // each save also has to overwrite the one before.
        for (int nPattern = 0; nPattern < 32; nPattern += 7) {
            ClockSettings saved;
            saved.nClock = nClock;
            saved.bDisableOnMonitorOff = nPattern & 1;
            saved.bBellHours = nPattern & 2;
            saved.bBellHalfHours = nPattern & 4;
            saved.bBellQuarterHours = nPattern & 8;
            saved.bTicTac = nPattern & 16;
            ASSERT_TRUE(SaveSettings(saved));
            ClockSettings loaded;
            ASSERT_TRUE(LoadSettings(loaded));
            EXPECT_EQ(loaded.nClock, saved.nClock);
            EXPECT_EQ(loaded.bDisableOnMonitorOff, saved.bDisableOnMonitorOff);
            EXPECT_EQ(loaded.bBellHours, saved.bBellHours);
            EXPECT_EQ(loaded.bBellHalfHours, saved.bBellHalfHours);
            EXPECT_EQ(loaded.bBellQuarterHours, saved.bBellQuarterHours);
            EXPECT_EQ(loaded.bTicTac, saved.bTicTac);
        }
    }
}

TEST_F(SettingsStoreTest, StoredForm)
{
    ClockSettings settings;
    // Saving does not limit the number: -1 is stored as it is, and in two's complement its four
    // bytes are all 0xFF.
    settings.nClock = -1;
    settings.bBellHours = false;
    ASSERT_TRUE(SaveSettings(settings));
    DWORD nType = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadValue("Clock", nType, data));
    EXPECT_EQ(nType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(data, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(ReadValue("Bell hours", nType, data));
    EXPECT_EQ(nType, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(data, Bytes("0", 2));
    // This flag was never set in the test, so finding "1" shows that values still at their
    // defaults are written too.
    ASSERT_TRUE(ReadValue("Bell quart-hours", nType, data));
    EXPECT_EQ(data, Bytes("1", 2));
}

TEST_F(SettingsStoreTest, ValuesOfOtherTypesAndSizes)
{
    const std::string long65(65, '1');
    const std::string long64(64, '1');
    struct Case {
        const char* pszName;
        DWORD nType;
        std::vector<uint8_t> data;
        int32_t nClock;   // expected
        bool bTicTac;     // expected
    };
    // The rows show that the data counts and the type does not. A flag is on when its first byte
    // is the character '1', 0x31: "10" is on, but a DWORD of 1 begins with 0x01 and is off. A
    // number is the first four bytes, lowest first, with missing bytes as zero: "2" is 0x32 0x00,
    // so 0x32, and the upper half of a QWORD is ignored. Data of 64 bytes is still read, while 65
    // bytes leave the default.
    const Case aCases[] = {
        {"TicTac", REG_SZ, Bytes("10", 3), 0, true},
        {"TicTac", REG_SZ, Bytes("true", 5), 0, false},
        {"TicTac", REG_SZ, Bytes("0", 2), 0, false},
        {"TicTac", REG_DWORD, {1, 0, 0, 0}, 0, false},
        {"TicTac", REG_BINARY, {0x31}, 0, true},
        {"TicTac", REG_MULTI_SZ, Bytes("1\0\0", 4), 0, true},
        {"TicTac", REG_BINARY, {}, 0, false}, // no data: the missing byte reads as zero
        {"TicTac", REG_BINARY, Bytes(long64.c_str(), 64), 0, true},
        {"TicTac", REG_SZ, Bytes(long65.c_str(), 65), 0, true}, // too long: the default stands
        {"Clock", REG_DWORD, {2, 0, 0, 0}, 2, true},
        {"Clock", REG_SZ, Bytes("2", 2), 0x32, true},
        {"Clock", REG_BINARY, {1}, 1, true},
        {"Clock", REG_QWORD, {2, 0, 0, 0, 9, 9, 9, 9}, 2, true},
        {"Clock", REG_BINARY, std::vector<uint8_t>(65, 1), 0, true},
    };
    for (const Case& c : aCases) {
        // SetUp runs once for the whole test, not for each row. Without this, a TicTac value from
        // an earlier row would still be there when the Clock rows are read.
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        WriteValue(c.pszName, c.nType, c.data);
        ClockSettings settings;
        ASSERT_TRUE(LoadSettings(settings));
        EXPECT_EQ(settings.nClock, c.nClock) << c.pszName << " type " << c.nType << " size " << c.data.size();
        EXPECT_EQ(settings.bTicTac, c.bTicTac) << c.pszName << " type " << c.nType << " size " << c.data.size();
        EXPECT_TRUE(settings.bBellHours) << "the other values keep their defaults";
    }
}

TEST_F(SettingsStoreTest, NewerValuesOfEveryTypeAndSize)
{
    struct Case {
        const char* pszName;
        DWORD nType;
        std::vector<uint8_t> data;
        int32_t nExpected; // the number read, or for a flag 0 or 1
    };
    // The reading rules are those of the older values, with a range check added for the numbers.
    // The bytes 0x9F 0x05 give 5 * 256 + 159 = 1439, which is accepted. One more, 1440, gives the
    // default 1320 and not the nearest limit. In the same way a night brightness of 4 becomes 30,
    // not 5. Text passes or fails by its character codes: "50" is 0x35 0x30, read as 0x3035 =
    // 12341.
    const Case aCases[] = {
        {"Quiet hours", REG_SZ, Bytes("1", 2), 1},
        {"Quiet hours", REG_SZ, Bytes("0", 2), 0},
        {"Quiet hours", REG_DWORD, {1, 0, 0, 0}, 0},
        {"Quiet hours", REG_BINARY, {0x31}, 1},
        {"Quiet hours", REG_BINARY, {}, 0},
        {"Quiet hours", REG_SZ, Bytes(std::string(65, '1').c_str(), 65), 0},
        {"Quiet from", REG_DWORD, {0x9F, 0x05, 0, 0}, 1439},
        {"Quiet from", REG_DWORD, {0xA0, 0x05, 0, 0}, 1320}, // 1440: out of range
        {"Quiet from", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, 1320},
        {"Quiet from", REG_BINARY, {60}, 60},                 // short: the missing bytes read as zero
        {"Quiet from", REG_QWORD, {30, 0, 0, 0, 9, 9, 9, 9}, 30},
        {"Quiet from", REG_SZ, Bytes("9", 2), 57},            // the character code of "9", in range
        {"Quiet until", REG_DWORD, {0, 0, 0, 0}, 0},
        {"Quiet until", REG_BINARY, std::vector<uint8_t>(65, 1), 420},
        {"Quiet until", REG_MULTI_SZ, Bytes("\0\0", 2), 0},
        {"Volume", REG_DWORD, {50, 0, 0, 0}, 50},
        {"Volume", REG_DWORD, {101, 0, 0, 0}, 100},
        {"Volume", REG_DWORD, {0, 0, 0, 0}, 0},
        {"Volume", REG_SZ, Bytes("5", 2), 53},                // '5' is 0x35: 53, in range
        {"Volume", REG_EXPAND_SZ, Bytes("50", 3), 100},       // 0x3035: out of range
        {"Volume", REG_BINARY, std::vector<uint8_t>(64, 0), 0},
        {"Monitors", REG_DWORD, {1, 0, 0, 0}, 1},
        {"Monitors", REG_DWORD, {2, 0, 0, 0}, 2},
        {"Monitors", REG_DWORD, {3, 0, 0, 0}, 0},             // out of range
        {"Monitors", REG_SZ, Bytes("1", 2), 0},               // '1' is 0x31: out of range
        {"Monitors", REG_BINARY, {2}, 2},
        {"Monitors", REG_QWORD, {1, 0, 0, 0, 1, 0, 0, 0}, 1},
        {"Monitors", REG_BINARY, std::vector<uint8_t>(65, 1), 0},
        {"Keep proportions", REG_SZ, Bytes("1", 2), 1},
        {"Keep proportions", REG_DWORD, {1, 0, 0, 0}, 0},
        {"Keep proportions", REG_BINARY, {0x31}, 1},
        {"Keep proportions", REG_EXPAND_SZ, Bytes("10", 3), 1},
        {"Keep proportions", REG_SZ, Bytes(std::string(65, '1').c_str(), 65), 0},
        {"Night dim", REG_SZ, Bytes("1", 2), 1},
        {"Night dim", REG_SZ, Bytes("0", 2), 0},
        {"Night dim", REG_SZ, Bytes("true", 5), 0},
        {"Night dim", REG_DWORD, {1, 0, 0, 0}, 0},
        {"Night dim", REG_BINARY, {0x31}, 1},
        {"Night dim", REG_BINARY, {}, 0},
        {"Night dim", REG_SZ, Bytes(std::string(65, '1').c_str(), 65), 0},
        {"Night brightness", REG_DWORD, {5, 0, 0, 0}, 5},
        {"Night brightness", REG_DWORD, {100, 0, 0, 0}, 100},
        {"Night brightness", REG_DWORD, {4, 0, 0, 0}, 30},    // out of range
        {"Night brightness", REG_DWORD, {101, 0, 0, 0}, 30},
        {"Night brightness", REG_DWORD, {0, 0, 0, 0}, 30},
        {"Night brightness", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, 30},
        {"Night brightness", REG_BINARY, {50}, 50},           // short: the missing bytes read as zero
        {"Night brightness", REG_BINARY, {}, 30},             // no data: 0, out of range
        {"Night brightness", REG_QWORD, {20, 0, 0, 0, 9, 9, 9, 9}, 20},
        {"Night brightness", REG_SZ, Bytes("5", 2), 53},      // '5' is 0x35: 53, in range
        {"Night brightness", REG_SZ, Bytes("50", 3), 30},     // 0x3035: out of range
        {"Night brightness", REG_BINARY, std::vector<uint8_t>(65, 50), 30},
        {"Night warm", REG_SZ, Bytes("1", 2), 1},
        {"Night warm", REG_SZ, Bytes("10", 3), 1},
        {"Night warm", REG_DWORD, {1, 0, 0, 0}, 0},
        {"Night warm", REG_MULTI_SZ, Bytes("1\0\0", 4), 1},
        {"Night warm", REG_EXPAND_SZ, Bytes("0", 2), 0},
        {"Night warm", REG_SZ, Bytes(std::string(65, '1').c_str(), 65), 0},
    };
    for (const Case& c : aCases) {
        RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        WriteValue(c.pszName, c.nType, c.data);
        ClockSettings settings;
        ASSERT_TRUE(LoadSettings(settings));
        const std::string row = std::string(c.pszName) + " type " + std::to_string(c.nType) + " size " +
                                std::to_string(c.data.size());
        // Picks the field that belongs to the row's name, with a flag turned into 0 or 1. A name
        // not listed here falls through to the volume, so rows for a new value need a branch of
        // their own.
        const int32_t nRead = std::string(c.pszName) == "Quiet hours" ? settings.bQuietHours
                              : std::string(c.pszName) == "Quiet from" ? settings.nQuietFrom
                              : std::string(c.pszName) == "Quiet until" ? settings.nQuietUntil
                              : std::string(c.pszName) == "Monitors"    ? settings.nMonitors
                              : std::string(c.pszName) == "Keep proportions" ? settings.bKeepProportions
                              : std::string(c.pszName) == "Night dim"        ? settings.bNightDim
                              : std::string(c.pszName) == "Night brightness" ? settings.nNightBrightness
                              : std::string(c.pszName) == "Night warm"       ? settings.bNightWarm
                                                                         : settings.nVolume;
        EXPECT_EQ(nRead, c.nExpected) << row;
        EXPECT_TRUE(settings.bBellHours && settings.bTicTac && settings.nClock == 0) << row << ": nothing else lost";
        // The night values are missing unless the row stores one: they read as their defaults.
        if (std::string(c.pszName) != "Night dim") {
            EXPECT_FALSE(settings.bNightDim) << row;
        }
        if (std::string(c.pszName) != "Night brightness") {
            EXPECT_EQ(settings.nNightBrightness, 30) << row;
        }
        if (std::string(c.pszName) != "Night warm") {
            EXPECT_FALSE(settings.bNightWarm) << row;
        }
    }
}

TEST_F(SettingsStoreTest, SaveReportsAKeyOrAValueThatCannotBeWritten)
{
    ClockSettings settings;
    settings.nClock = 2;
    settings.bBellHours = false;
    settings.bTicTac = false;

    MakeTheKeysParentVolatile();
    EXPECT_FALSE(SaveSettings(settings)) << "the key cannot be created";
    // The volatile parent has to go before the second part. Otherwise the save would fail at
    // creating the key again, and the refused value would never be tried.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Talmori");
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);

    // The real function's address must be in s_pfnSetValue before the next registry write, because
    // RefuseBellHours passes calls on through it.
    s_pfnSetValue = reinterpret_cast<SetValueFunction>(
        RedirectImport("RegSetValueExA", reinterpret_cast<void*>(RefuseBellHours)));
    ASSERT_NE(s_pfnSetValue, nullptr) << "the program imports RegSetValueExA";
    // The result is kept and checked only after the import is restored, so no check can leave the
    // test while writes are still redirected, which would carry over into later tests.
    const bool bSaved = SaveSettings(settings);
    RedirectImport("RegSetValueExA", reinterpret_cast<void*>(s_pfnSetValue));
    EXPECT_FALSE(bSaved) << "a value cannot be written";
    DWORD nType = 0;
    std::vector<uint8_t> data;
    // The key was deleted before this save, so a value found here could not be an old one: it
    // would mean that the refused write had gone through.
    EXPECT_FALSE(ReadValue("Bell hours", nType, data));
    ASSERT_TRUE(ReadValue("Clock", nType, data)) << "the other values are still written";
    EXPECT_EQ(data, (std::vector<uint8_t>{2, 0, 0, 0}));
    ASSERT_TRUE(ReadValue("TicTac", nType, data));
    EXPECT_EQ(data, Bytes("0", 2));

    // The same settings now save without an error, which ties the earlier failure to the one
    // refused value and shows that the import is restored.
    EXPECT_TRUE(SaveSettings(settings)) << "every value written";
}

TEST_F(SettingsStoreTest, QuietHoursAndVolumeRoundTrip)
{
    ClockSettings saved;
    saved.bQuietHours = true;
    // The two times sit at the ends of their range, 0 and 1439. Zero, here and for the volume, is
    // a real setting and must not be taken for a missing value.
    saved.nQuietFrom = 0;
    saved.nQuietUntil = 1439;
    saved.nVolume = 0;
    saved.nMonitors = 2;
    saved.bKeepProportions = true;
    ASSERT_TRUE(SaveSettings(saved));
    ClockSettings loaded;
    ASSERT_TRUE(LoadSettings(loaded));
    EXPECT_TRUE(loaded.bQuietHours);
    EXPECT_EQ(loaded.nQuietFrom, 0);
    EXPECT_EQ(loaded.nQuietUntil, 1439);
    EXPECT_EQ(loaded.nMonitors, 2);
    EXPECT_TRUE(loaded.bKeepProportions);
    EXPECT_EQ(loaded.nVolume, 0);
    DWORD nType = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadValue("Quiet hours", nType, data));
    EXPECT_EQ(nType, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(data, Bytes("1", 2));
    ASSERT_TRUE(ReadValue("Quiet until", nType, data));
    EXPECT_EQ(nType, static_cast<DWORD>(REG_DWORD));
    // 1439 is 0x059F, stored lowest byte first.
    EXPECT_EQ(data, (std::vector<uint8_t>{0x9F, 0x05, 0, 0}));
}

TEST_F(SettingsStoreTest, NightValuesRoundTripInTheirStoredForm)
{
    struct Case {
        bool bDim;
        int32_t nBrightness;
        bool bWarm;
    };
    // The four cases cover every combination of the two flags. The brightness takes both ends of
    // its range, 5 and 100, its default 30, and 64 in between.
    for (const Case& c : {Case{true, 5, false}, Case{false, 100, true}, Case{true, 30, true}, Case{false, 64, false}}) {
        const std::string row = std::to_string(c.bDim) + " " + std::to_string(c.nBrightness) + " " +
                                std::to_string(c.bWarm);
        ClockSettings saved;
        saved.bNightDim = c.bDim;
        saved.nNightBrightness = c.nBrightness;
        saved.bNightWarm = c.bWarm;
        ASSERT_TRUE(SaveSettings(saved)) << row;
        ClockSettings loaded;
        // 77 is neither the default nor the brightness of any case, so a load that left the field
        // untouched would be noticed.
        loaded.nNightBrightness = 77;
        ASSERT_TRUE(LoadSettings(loaded)) << row;
        EXPECT_EQ(loaded.bNightDim, c.bDim) << row;
        EXPECT_EQ(loaded.nNightBrightness, c.nBrightness) << row;
        EXPECT_EQ(loaded.bNightWarm, c.bWarm) << row;
        EXPECT_FALSE(loaded.bQuietHours) << row << ": dimming is not the sounds' quiet hours";
        DWORD nType = 0;
        std::vector<uint8_t> data;
        ASSERT_TRUE(ReadValue("Night dim", nType, data)) << row;
        EXPECT_EQ(nType, static_cast<DWORD>(REG_SZ)) << row;
        EXPECT_EQ(data, Bytes(c.bDim ? "1" : "0", 2)) << row;
        ASSERT_TRUE(ReadValue("Night brightness", nType, data)) << row;
        EXPECT_EQ(nType, static_cast<DWORD>(REG_DWORD)) << row;
        // The brightness values here are at most 100 and fit in the lowest byte, so the other
        // three are zero: 64 is stored as 0x40 0 0 0. A case above 255 would need the higher bytes
        // worked out as well.
        EXPECT_EQ(data, (std::vector<uint8_t>{static_cast<uint8_t>(c.nBrightness), 0, 0, 0})) << row;
        ASSERT_TRUE(ReadValue("Night warm", nType, data)) << row;
        EXPECT_EQ(nType, static_cast<DWORD>(REG_SZ)) << row;
        EXPECT_EQ(data, Bytes(c.bWarm ? "1" : "0", 2)) << row;
    }
}

} // namespace

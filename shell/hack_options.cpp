// The Linux hack's options, as one table: the switches, the valued settings and the host's own.
#include "shell/hack_options.h"

#include <cstring>

// Turns the argument list into a HackOptions and then settles which window to draw on.
// ParseHackOptions looks each argument up in the kOptions table, and the rule's kind decides
// whether ApplySwitch acts at once or ApplyValue consumes the next argument as well. Results go
// into the caller's structures and failures come back as false with a message, so nothing here
// prints or touches the display. ChooseHackWindow comes after parsing, because it weighs the
// environment's window against the parsed options. The usage text repeats names, ranges and
// defaults by hand, so it has to be changed along with the table and the checks.
const char kHackUsage[] =
    "usage: vantrel [options]\n"
    "Three animated clocks, as an XScreenSaver hack. Every option takes one dash or two.\n"
    "\n"
    "  -clock 0|1|2               0 the bird clock, 1 Westminster, 2 the alarm clock (0)\n"
    "  -hours, -no-hours          call or chime the hours (on)\n"
    "  -half-hours, -no-half-hours  call or chime the half-hours (on)\n"
    "  -quarters, -no-quarters    Westminster quarter chimes (on)\n"
    "  -ticks, -no-ticks          tick sounds (on)\n"
    "  -quiet-hours, -no-quiet-hours  no sound in the quiet time (off)\n"
    "  -quiet-from HH:MM          the quiet time's start (22:00)\n"
    "  -quiet-until HH:MM         the quiet time's end (07:00)\n"
    "  -volume 0..100             per cent of each sound's own level (100)\n"
    "  -keep-proportions, -no-keep-proportions  the design's 4:3 with black bars (off)\n"
    "  -pixel-shift, -no-pixel-shift  move the clock slightly to protect OLED screens (off)\n"
    "  -night-dim, -no-night-dim  dim the clock in the quiet time, sounds or not (off)\n"
    "  -night-brightness 5..100   per cent of the picture's brightness when dimmed (30)\n"
    "  -night-warm, -no-night-warm  warm colours when dimmed, as a night light (off)\n"
    "\n"
    "  -root                      draw on the root window\n"
    "  -window-id ID              draw on that window (decimal or 0x hex)\n"
    "  -window                    a window of its own (the default)\n"
    "  -display NAME              the X display (default $DISPLAY)\n"
    "  -register                  add vantrel to ~/.xscreensaver's list of hacks, then exit\n"
    "  -help                      this text\n"
    "XSCREENSAVER_WINDOW, when set, names the window to draw on, whatever the options say.\n";

namespace {

// The kind decides how an option is handled. A new kind that takes a value needs a case in both
// TakesValue and ApplyValue; one that takes none needs a case in ApplySwitch, whose default does
// nothing.
enum OptionKind {
    kOptionFlag,       // sets pbFlag to bValue
    kOptionClock,      // -clock N
    kOptionQuietFrom,  // -quiet-from HH:MM
    kOptionQuietUntil, // -quiet-until HH:MM
    kOptionVolume,     // -volume N
    kOptionBrightness, // -night-brightness N
    kOptionRoot,
    kOptionWindow,
    kOptionWindowId,
    kOptionDisplay,
    kOptionRegister,
    kOptionHelp,
};

// One row per spelling, so an on/off setting has two rows that share a member pointer and differ
// in bValue.
struct OptionRule {
    const char* pszName; // without dashes
    OptionKind kind;
    bool ClockSettings::*pbFlag; // kOptionFlag only
    bool bValue;                 // kOptionFlag only
};

// Names are compared whole, so the order of rows does not matter and "window" cannot be mistaken
// for "window-id". Rows that are not flags hold a null member pointer, which must never be applied
// to a settings object.
constexpr OptionRule kOptions[] = {
    {"hours", kOptionFlag, &ClockSettings::bBellHours, true},
    {"no-hours", kOptionFlag, &ClockSettings::bBellHours, false},
    {"half-hours", kOptionFlag, &ClockSettings::bBellHalfHours, true},
    {"no-half-hours", kOptionFlag, &ClockSettings::bBellHalfHours, false},
    {"quarters", kOptionFlag, &ClockSettings::bBellQuarterHours, true},
    {"no-quarters", kOptionFlag, &ClockSettings::bBellQuarterHours, false},
    {"ticks", kOptionFlag, &ClockSettings::bTicTac, true},
    {"no-ticks", kOptionFlag, &ClockSettings::bTicTac, false},
    {"quiet-hours", kOptionFlag, &ClockSettings::bQuietHours, true},
    {"no-quiet-hours", kOptionFlag, &ClockSettings::bQuietHours, false},
    {"keep-proportions", kOptionFlag, &ClockSettings::bKeepProportions, true},
    {"no-keep-proportions", kOptionFlag, &ClockSettings::bKeepProportions, false},
    {"pixel-shift", kOptionFlag, &ClockSettings::bPixelShift, true},
    {"no-pixel-shift", kOptionFlag, &ClockSettings::bPixelShift, false},
    {"night-dim", kOptionFlag, &ClockSettings::bNightDim, true},
    {"no-night-dim", kOptionFlag, &ClockSettings::bNightDim, false},
    {"night-warm", kOptionFlag, &ClockSettings::bNightWarm, true},
    {"no-night-warm", kOptionFlag, &ClockSettings::bNightWarm, false},
    {"clock", kOptionClock, nullptr, false},
    {"quiet-from", kOptionQuietFrom, nullptr, false},
    {"quiet-until", kOptionQuietUntil, nullptr, false},
    {"volume", kOptionVolume, nullptr, false},
    {"night-brightness", kOptionBrightness, nullptr, false},
    {"root", kOptionRoot, nullptr, false},
    {"window", kOptionWindow, nullptr, false},
    {"window-id", kOptionWindowId, nullptr, false},
    {"display", kOptionDisplay, nullptr, false},
    {"register", kOptionRegister, nullptr, false},
    {"help", kOptionHelp, nullptr, false},
};

// A valued kind left out of this list would go to ApplySwitch and be ignored, and its value would
// then be read as the next option.
bool TakesValue(OptionKind kind)
{
    switch (kind) {
    case kOptionClock:
    case kOptionQuietFrom:
    case kOptionQuietUntil:
    case kOptionVolume:
    case kOptionBrightness:
    case kOptionWindowId:
    case kOptionDisplay:
        return true;
    default:
        return false;
    }
}

// Returns a pointer into the static table, or null when the argument has no leading dash or no row
// matches.
const OptionRule* FindOption(const char* pszArg)
{
    if (pszArg[0] != '-')
        return nullptr;
    // At most two dashes are removed. A lone "-" or "--" leaves an empty name, which matches no
    // row, and "---root" leaves "-root", which matches none either.
    const char* pszName = pszArg[1] == '-' ? pszArg + 2 : pszArg + 1;
    for (const OptionRule& rule : kOptions) {
        if (std::strcmp(rule.pszName, pszName) == 0)
            return &rule;
    }
    return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of 1 to 3 decimal digits, without sign or blanks.
bool ParseSmallNumber(const char* pszText, int32_t& nValue)
{
    // Three digits cap the result at 999, so the sum below cannot overflow; callers check the
    // narrower range themselves. Leading zeros pass: "007" gives 7.
    const size_t nLength = std::strlen(pszText);
    if (nLength == 0 || nLength > 3)
        return false;
    // The output is written while digits are read, so after a failure it may hold part of a number
    // and must not be used.
    nValue = 0;
    for (size_t i = 0; i < nLength; ++i) {
        if (!IsDigit(pszText[i]))
            return false;
        nValue = nValue * 10 + (pszText[i] - '0');
    }
    return true;
}

// H:MM or HH:MM, 00:00 to 23:59, as minutes after midnight.
bool ParseClockTime(const char* pszText, int32_t& nMinutes)
{
    const char* pszColon = std::strchr(pszText, ':');
    if (!pszColon)
        return false;
    // The hour may have one digit but the minutes need exactly two, so "7:05" passes while "7:5"
    // and "7:05:00" fail. The length test also guarantees that both characters read after the
    // colon exist.
    const size_t nHourDigits = static_cast<size_t>(pszColon - pszText);
    if (nHourDigits < 1 || nHourDigits > 2 || std::strlen(pszColon + 1) != 2)
        return false;
    int32_t nHour = 0;
    for (size_t i = 0; i < nHourDigits; ++i) {
        if (!IsDigit(pszText[i]))
            return false;
        nHour = nHour * 10 + (pszText[i] - '0');
    }
    if (!IsDigit(pszColon[1]) || !IsDigit(pszColon[2]))
        return false;
    const int32_t nMinute = (pszColon[1] - '0') * 10 + (pszColon[2] - '0');
    if (nHour > 23 || nMinute > 59)
        return false;
    // "22:00" gives 22 * 60 + 0 = 1320; the largest result is 1439, for "23:59".
    nMinutes = nHour * 60 + nMinute;
    return true;
}

// The option is quoted as the user typed it, dashes included.
std::string BadValue(const char* pszOption, const char* pszValue, const char* pszExpected)
{
    return std::string("bad value \"") + pszValue + "\" for " + pszOption + ": expected " + pszExpected;
}

// Applies an option's value; false with the message when the value is malformed.
bool ApplyValue(const OptionRule& rule, const char* pszOption, const char* pszValue, HackOptions& options,
                std::string& strError)
{
    ClockSettings& settings = options.settings;
    int32_t nValue = 0;
    switch (rule.kind) {
    case kOptionClock:
        // No test for negatives is needed, since a minus sign already fails as a non-digit.
        if (!ParseSmallNumber(pszValue, nValue) || nValue > 2) {
            strError = BadValue(pszOption, pszValue, "0, 1 or 2");
            return false;
        }
        settings.nClock = nValue;
        return true;
    // Both ends share one check, and the kind picks the field. Their order is not compared, as a
    // quiet time may run past midnight, like the default 22:00 to 07:00.
    case kOptionQuietFrom:
    case kOptionQuietUntil:
        if (!ParseClockTime(pszValue, nValue)) {
            strError = BadValue(pszOption, pszValue, "a time from 00:00 to 23:59");
            return false;
        }
        (rule.kind == kOptionQuietFrom ? settings.nQuietFrom : settings.nQuietUntil) = nValue;
        return true;
    case kOptionVolume:
        if (!ParseSmallNumber(pszValue, nValue) || nValue > 100) {
            strError = BadValue(pszOption, pszValue, "a whole number from 0 to 100");
            return false;
        }
        settings.nVolume = nValue;
        return true;
    case kOptionBrightness:
        // The limits come from constants but the message spells them out, so the two must change
        // together.
        if (!ParseSmallNumber(pszValue, nValue) || nValue < kNightBrightnessMin || nValue > kNightBrightnessMax) {
            strError = BadValue(pszOption, pszValue, "a whole number from 5 to 100");
            return false;
        }
        settings.nNightBrightness = nValue;
        return true;
    case kOptionWindowId:
        if (!ParseWindowId(pszValue, options.nWindowId)) {
            strError = BadValue(pszOption, pszValue, "a window id, decimal or 0x hexadecimal");
            return false;
        }
        return true;
    case kOptionDisplay:
        options.strDisplay = pszValue;
        // Kept apart from the name, so that an empty -display value still counts as given.
        options.bHasDisplay = true;
        return true;
    default:
        return true;
    }
}

void ApplySwitch(const OptionRule& rule, HackOptions& options)
{
    switch (rule.kind) {
    case kOptionFlag:
        // The row's member pointer picks the setting, so a new on/off option needs only table rows
        // and usage text.
        options.settings.*rule.pbFlag = rule.bValue;
        break;
    case kOptionRoot:
        options.bRoot = true;
        break;
    case kOptionRegister:
        options.action = kActionRegister;
        break;
    case kOptionHelp:
        options.action = kActionHelp;
        break;
    default: // -window: a window of its own is what happens when nothing else is asked for
        break;
    }
}

} // namespace

// The output is written only on success, so a rejected text leaves the caller's id as it was.
bool ParseWindowId(const char* pszText, uint32_t& nWindowId)
{
    unsigned nBase = 10;
    const char* p = pszText;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        nBase = 16;
        p += 2;
    }
    // Catches both an empty text and a bare "0x".
    if (*p == '\0')
        return false;
    uint64_t nValue = 0;
    for (; *p; ++p) {
        unsigned nDigit;
        if (IsDigit(*p))
            nDigit = static_cast<unsigned>(*p - '0');
        else if (nBase == 16 && *p >= 'a' && *p <= 'f')
            nDigit = static_cast<unsigned>(*p - 'a' + 10);
        else if (nBase == 16 && *p >= 'A' && *p <= 'F')
            nDigit = static_cast<unsigned>(*p - 'A' + 10);
        else
            return false;
        nValue = nValue * nBase + nDigit;
        // Tested after every digit: the value before each step fits in 32 bits, so multiplying by
        // 16 and adding 15 cannot overflow the 64-bit sum, however long the text is.
        if (nValue > 0xFFFFFFFFu)
            return false;
    }
    // Zero is refused because HackOptions uses it to mean that no id was given.
    if (nValue == 0)
        return false;
    nWindowId = static_cast<uint32_t>(nValue);
    return true;
}

// Options apply from left to right, so a later one overrides an earlier one for the same setting.
// Parsing stops at the first error, with the options before it already applied.
bool ParseHackOptions(int argc, const char* const* argv, HackOptions& options, std::string& strError)
{
    for (int i = 1; i < argc; ++i) {
        const char* pszArg = argv[i];
        const OptionRule* pRule = FindOption(pszArg);
        if (!pRule) {
            strError = std::string("unknown option \"") + pszArg + "\" (vantrel -help lists them)";
            return false;
        }
        if (!TakesValue(pRule->kind)) {
            ApplySwitch(*pRule, options);
            continue;
        }
        if (i + 1 >= argc) {
            strError = std::string("option ") + pszArg + " needs a value";
            return false;
        }
        // The next argument is taken as the value even if it starts with a dash: "-volume -ticks"
        // reports a bad volume instead of switching ticks on.
        if (!ApplyValue(*pRule, pszArg, argv[++i], options, strError))
            return false;
    }
    return true;
}

bool ChooseHackWindow(const HackOptions& options, const char* pszEnvWindow, HackWindowChoice& choice,
                      std::string& strError)
{
    // A malformed variable is an error and does not fall back to the options.
    if (pszEnvWindow && *pszEnvWindow) {
        if (!ParseWindowId(pszEnvWindow, choice.nWindowId)) {
            strError = std::string("XSCREENSAVER_WINDOW is not a window id: \"") + pszEnvWindow + "\"";
            return false;
        }
        choice.target = kTargetWindow;
    } else if (options.nWindowId != 0) {
        choice.target = kTargetWindow;
        choice.nWindowId = options.nWindowId;
    } else if (options.bRoot) {
        choice.target = kTargetRoot;
    } else {
        choice.target = kTargetOwnWindow;
    }
    return true;
}

// The Linux hack's command line: every setting, the host's options, the bad ones, and the
// choice of window with and without XSCREENSAVER_WINDOW.
#include "shell/hack_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

bool Parse(std::initializer_list<const char*> args, HackOptions& options, std::string& strError)
{
    // The program's name fills the first place, as in main's argv; the parser has to step over it,
    // since a bare word such as root is an error. No null pointer follows the last argument, so
    // the parser must stop by the count.
    std::vector<const char*> argv = {"vantrel"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ParseHackOptions(static_cast<int>(argv.size()), argv.data(), options, strError);
}

// Joins the arguments for failure messages, each with a space before it. An empty list gives an
// empty string, and an empty argument shows only as an extra space.
std::string Describe(std::initializer_list<const char*> args)
{
    std::string strArgs;
    for (const char* pszArg : args)
        strArgs += std::string(" ") + pszArg;
    return strArgs;
}

TEST(HackOptions, NoOptionsGiveTheStoredDefaults)
{
    HackOptions options;
    std::string strError;
    ASSERT_TRUE(Parse({}, options, strError));
    const ClockSettings defaults;
    EXPECT_EQ(options.settings.nClock, defaults.nClock);
    EXPECT_EQ(options.settings.bBellHours, defaults.bBellHours);
    EXPECT_EQ(options.settings.bTicTac, defaults.bTicTac);
    EXPECT_EQ(options.settings.bQuietHours, defaults.bQuietHours);
    EXPECT_EQ(options.settings.nQuietFrom, defaults.nQuietFrom);
    EXPECT_EQ(options.settings.nQuietUntil, defaults.nQuietUntil);
    EXPECT_EQ(options.settings.nVolume, defaults.nVolume);
    EXPECT_EQ(options.settings.bKeepProportions, defaults.bKeepProportions);
    EXPECT_EQ(options.settings.bPixelShift, defaults.bPixelShift);
    EXPECT_EQ(options.settings.bNightDim, defaults.bNightDim);
    EXPECT_EQ(options.settings.nNightBrightness, defaults.nNightBrightness);
    EXPECT_EQ(options.settings.bNightWarm, defaults.bNightWarm);
    EXPECT_EQ(options.action, kActionRun);
    EXPECT_FALSE(options.bRoot);
    EXPECT_EQ(options.nWindowId, 0u);
    EXPECT_FALSE(options.bHasDisplay);
}

// Each switch turns its own field, and only that one, on or off; with one dash or two.
TEST(HackOptions, Switches)
{
    struct Case {
        const char* pszOption;
        bool ClockSettings::*pbField;
        bool bValue;
    };
    const Case aCases[] = {
        {"-no-hours", &ClockSettings::bBellHours, false},
        {"--no-half-hours", &ClockSettings::bBellHalfHours, false},
        {"-no-quarters", &ClockSettings::bBellQuarterHours, false},
        {"--no-ticks", &ClockSettings::bTicTac, false},
        {"-quiet-hours", &ClockSettings::bQuietHours, true},
        {"--keep-proportions", &ClockSettings::bKeepProportions, true},
        {"-pixel-shift", &ClockSettings::bPixelShift, true},
        {"-night-dim", &ClockSettings::bNightDim, true},
        {"--night-warm", &ClockSettings::bNightWarm, true},
    };
    bool ClockSettings::*const apFields[] = {&ClockSettings::bBellHours,       &ClockSettings::bBellHalfHours,
                                             &ClockSettings::bBellQuarterHours, &ClockSettings::bTicTac,
                                             &ClockSettings::bQuietHours,       &ClockSettings::bKeepProportions,
                                             &ClockSettings::bPixelShift,       &ClockSettings::bNightDim,
                                             &ClockSettings::bNightWarm};
    for (const Case& c : aCases) {
        HackOptions options;
        std::string strError;
        ASSERT_TRUE(Parse({c.pszOption}, options, strError)) << c.pszOption << ": " << strError;
        const ClockSettings defaults;
        for (bool ClockSettings::*pbField : apFields) {
            const bool bExpected = pbField == c.pbField ? c.bValue : defaults.*pbField;
            EXPECT_EQ(options.settings.*pbField, bExpected) << c.pszOption;
        }
        // The opposite switch after it puts the default back: the last one given wins.
        std::string strOpposite = c.pszOption;
        const size_t nName = strOpposite.find_first_not_of('-');
        if (strOpposite.compare(nName, 3, "no-") == 0)
            strOpposite.erase(nName, 3);
        else
            strOpposite.insert(nName, "no-");
        ASSERT_TRUE(Parse({c.pszOption, strOpposite.c_str()}, options, strError)) << strError;
        EXPECT_EQ(options.settings.*c.pbField, !c.bValue) << strOpposite;
    }
}

TEST(HackOptions, ValuedSettings)
{
    HackOptions options;
    std::string strError;
    ASSERT_TRUE(Parse({"-clock", "2", "--quiet-from", "23:30", "-quiet-until", "6:05", "--volume", "0"}, options,
                      strError))
        << strError;
    EXPECT_EQ(options.settings.nClock, 2);
    EXPECT_EQ(options.settings.nQuietFrom, 23 * 60 + 30);
    EXPECT_EQ(options.settings.nQuietUntil, 6 * 60 + 5);
    EXPECT_EQ(options.settings.nVolume, 0);
    ASSERT_TRUE(Parse({"--clock", "1", "-volume", "100", "-quiet-from", "00:00", "-quiet-until", "23:59"}, options,
                      strError));
    EXPECT_EQ(options.settings.nClock, 1);
    EXPECT_EQ(options.settings.nVolume, 100);
    EXPECT_EQ(options.settings.nQuietFrom, 0);
    EXPECT_EQ(options.settings.nQuietUntil, 23 * 60 + 59);

    // The night brightness at both ends of its range, and the last one given winning.
    for (const char* pszBrightness : {"5", "100", "30", "64"}) {
        HackOptions night;
        ASSERT_TRUE(Parse({"-night-brightness", "77", "--night-brightness", pszBrightness}, night, strError))
            << pszBrightness << ": " << strError;
        EXPECT_EQ(night.settings.nNightBrightness, std::atoi(pszBrightness));
        EXPECT_FALSE(night.settings.bNightDim) << "the brightness alone does not switch the dimming on";
        EXPECT_EQ(night.settings.nVolume, 100);
    }
}

TEST(HackOptions, HostOptions)
{
    HackOptions options;
    std::string strError;
    // The last argument, -window, is accepted but does not cancel --root: bRoot is still true
    // afterwards. ChooseHackWindow settles which window is used.
    ASSERT_TRUE(Parse({"--root", "-window-id", "0x2a00007", "--display", ":7", "-window"}, options, strError))
        << strError;
    EXPECT_TRUE(options.bRoot);
    EXPECT_EQ(options.nWindowId, 0x2a00007u);
    EXPECT_TRUE(options.bHasDisplay);
    EXPECT_EQ(options.strDisplay, ":7");
    EXPECT_EQ(options.action, kActionRun);

    HackOptions decimal;
    // The same number as 0x2a00007 above, written in decimal, so both notations must give one id.
    ASSERT_TRUE(Parse({"--window-id", "44040199"}, decimal, strError));
    EXPECT_EQ(decimal.nWindowId, 44040199u);

    // A new HackOptions for each action, so that neither check can pass on what an earlier call
    // stored.
    HackOptions registering;
    ASSERT_TRUE(Parse({"--register"}, registering, strError));
    EXPECT_EQ(registering.action, kActionRegister);
    HackOptions help;
    ASSERT_TRUE(Parse({"-help"}, help, strError));
    EXPECT_EQ(help.action, kActionHelp);
}

// A bad argument list fails with one line that names the culprit.
TEST(HackOptions, BadOptionsNameTheCulprit)
{
    struct Case {
        std::initializer_list<const char*> args;
        const char* pszNamed; // what the message must contain
    };
    const Case aCases[] = {
        {{"-fps"}, "\"-fps\""},
        {{"---root"}, "\"---root\""},
        {{"root"}, "\"root\""},
        {{"-"}, "\"-\""},
        {{"--"}, "\"--\""},
        {{"-Root"}, "\"-Root\""},
        {{"-clock=1"}, "\"-clock=1\""},
        {{"-no-volume"}, "\"-no-volume\""},
        {{"-clock", "3"}, "\"3\" for -clock"},
        {{"-clock", "-1"}, "\"-1\" for -clock"},
        {{"-clock", ""}, "\"\" for -clock"},
        {{"--clock", "1x"}, "\"1x\" for --clock"},
        {{"-clock", "0001"}, "\"0001\" for -clock"},
        {{"-volume", "101"}, "\"101\" for -volume"},
        {{"-volume", "50%"}, "\"50%\" for -volume"},
        {{"-volume", " 5"}, "\" 5\" for -volume"},
        {{"-night-brightness", "4"}, "\"4\" for -night-brightness"},
        {{"-night-brightness", "0"}, "\"0\" for -night-brightness"},
        {{"--night-brightness", "101"}, "\"101\" for --night-brightness"},
        {{"-night-brightness", "1000"}, "\"1000\" for -night-brightness"},
        {{"-night-brightness", "-30"}, "\"-30\" for -night-brightness"},
        {{"-night-brightness", "30%"}, "\"30%\" for -night-brightness"},
        {{"-night-brightness", ""}, "\"\" for -night-brightness"},
        {{"-night-brightness", "3O"}, "\"3O\" for -night-brightness"},
        {{"-night-dim", "-night-brightness"}, "-night-brightness needs a value"},
        {{"-no-night-brightness"}, "\"-no-night-brightness\""},
        {{"-night-dim=1"}, "\"-night-dim=1\""},
        {{"-quiet-from", "24:00"}, "\"24:00\" for -quiet-from"},
        {{"-quiet-from", "7"}, "\"7\" for -quiet-from"},
        {{"-quiet-until", "07:60"}, "\"07:60\" for -quiet-until"},
        {{"-quiet-until", "7:5"}, "\"7:5\" for -quiet-until"},
        {{"-quiet-until", "123:00"}, "\"123:00\" for -quiet-until"},
        {{"-quiet-until", ":30"}, "\":30\" for -quiet-until"},
        {{"-window-id", "0"}, "\"0\" for -window-id"},
        {{"-window-id", "0x"}, "\"0x\" for -window-id"},
        {{"-window-id", "12ab"}, "\"12ab\" for -window-id"},
        {{"-window-id", "0x100000000"}, "\"0x100000000\" for -window-id"},
        {{"-window-id", "-5"}, "\"-5\" for -window-id"},
        {{"-clock"}, "-clock needs a value"},
        {{"--volume"}, "--volume needs a value"},
        {{"-no-ticks", "-quiet-from"}, "-quiet-from needs a value"},
        {{"-window-id"}, "-window-id needs a value"},
        {{"-display"}, "-display needs a value"},
        // The first bad one is named, even when a later one is bad too.
        {{"-clock", "1", "-bogus", "-volume", "x"}, "\"-bogus\""},
    };
    for (const Case& c : aCases) {
        HackOptions options;
        std::string strError;
        EXPECT_FALSE(Parse(c.args, options, strError)) << Describe(c.args);
        EXPECT_NE(strError.find(c.pszNamed), std::string::npos) << Describe(c.args) << ": " << strError;
        EXPECT_EQ(strError.find('\n'), std::string::npos) << Describe(c.args);
    }
}

TEST(HackOptions, WindowChoice)
{
    struct Case {
        std::initializer_list<const char*> args;
        // Null stands for an unset variable. An empty one must give the same result, as the last
        // row shows with -root.
        const char* pszEnvWindow;
        HackTarget target;
        uint32_t nWindowId;
    };
    // The order of precedence is the environment, then -window-id, then -root, then an own window:
    // with 77 as the option and 99 in the environment, 99 wins. The id stays 0 unless the target
    // is kTargetWindow.
    const Case aCases[] = {
        {{}, nullptr, kTargetOwnWindow, 0},
        {{"-window"}, nullptr, kTargetOwnWindow, 0},
        {{"-root"}, nullptr, kTargetRoot, 0},
        {{"-window-id", "77"}, nullptr, kTargetWindow, 77},
        {{"-root", "-window-id", "77"}, nullptr, kTargetWindow, 77},
        // XScreenSaver passes --root and names its own window in the environment.
        {{"--root"}, "0x1c00005", kTargetWindow, 0x1c00005},
        {{"-window-id", "77"}, "99", kTargetWindow, 99},
        {{}, "0x1c00005", kTargetWindow, 0x1c00005},
        {{"-root"}, "", kTargetRoot, 0},
    };
    for (const Case& c : aCases) {
        HackOptions options;
        std::string strError;
        ASSERT_TRUE(Parse(c.args, options, strError)) << strError;
        HackWindowChoice choice;
        ASSERT_TRUE(ChooseHackWindow(options, c.pszEnvWindow, choice, strError)) << strError;
        // Streaming a null char pointer is undefined behaviour, so an unset variable is printed as
        // a dash.
        EXPECT_EQ(choice.target, c.target) << Describe(c.args) << " env " << (c.pszEnvWindow ? c.pszEnvWindow : "-");
        EXPECT_EQ(choice.nWindowId, c.nWindowId) << Describe(c.args);
    }
    HackOptions options;
    HackWindowChoice choice;
    std::string strError;
    // A value that is no number is an error and does not fall back to an own window. The message
    // must name the variable, since no option is at fault.
    EXPECT_FALSE(ChooseHackWindow(options, "window", choice, strError));
    EXPECT_NE(strError.find("XSCREENSAVER_WINDOW"), std::string::npos) << strError;
}

} // namespace

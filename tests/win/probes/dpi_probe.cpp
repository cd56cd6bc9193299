// Built with the saver's own manifest (dpi_probe.rc): prints what the system made of that
// manifest, so that a test can check it under Wine:
//   awareness=<unaware|system|per-monitor|invalid> process-aware=<0|1>   the DPI awareness given
//   dpiAwareness=<text>  dpiAware=<text>    the two DPI settings as the loader read them
//   comctl32=<path>                         the common controls that the dependency brought
#define WINVER 0x0A00
#define _WIN32_WINNT 0x0A00
#include <windows.h>

#include <cstdio>

namespace {

const char* AwarenessName(DPI_AWARENESS nAwareness)
{
    switch (nAwareness) {
    case DPI_AWARENESS_UNAWARE:
        return "unaware";
    case DPI_AWARENESS_SYSTEM_AWARE:
        return "system";
    case DPI_AWARENESS_PER_MONITOR_AWARE:
        return "per-monitor";
    default:
        return "invalid";
    }
}

// A setting of the process's default activation context, or "-" when it has none.
void PrintSetting(const char* pszLabel, const wchar_t* pszNamespace, const wchar_t* pszName)
{
    wchar_t szValue[256] = {};
    if (!QueryActCtxSettingsW(0, nullptr, pszNamespace, pszName, szValue, sizeof szValue / sizeof *szValue, nullptr))
        std::printf("%s=-\n", pszLabel);
    else
        std::printf("%s=%ls\n", pszLabel, szValue);
}

// Which comctl32 the loader picked: the common-controls dependency makes it the side-by-side
// version 6 (a folder under winsxs) instead of the one in the system folder.
void PrintCommonControls()
{
    char szPath[MAX_PATH] = {};
    HMODULE hModule = LoadLibraryA("comctl32.dll");
    if (!hModule || !GetModuleFileNameA(hModule, szPath, sizeof szPath))
        std::printf("comctl32=-\n");
    else
        std::printf("comctl32=%s\n", szPath);
}

} // namespace

int main()
{
    std::printf("awareness=%s process-aware=%d\n",
                AwarenessName(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext())),
                IsProcessDPIAware() ? 1 : 0);
    PrintSetting("dpiAwareness", L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness");
    PrintSetting("dpiAware", L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware");
    PrintCommonControls();
    return 0;
}

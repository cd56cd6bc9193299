// Looks at a running program from outside, for the soak and the reliability scripts:
//   process_probe watch <window class> <interval ms> <seconds>
//       finds the process that owns a window of that class, prints which counters the system
//       gives for it, then one line per interval until it ends or the time is up:
//       "<ms> handles=<n> gdi=<n> threads=<n> private_kb=<n> working_kb=<n>"
//   process_probe boxes              every visible dialog box (class #32770): caption and text
//   process_probe count <image name> how many processes of that image name are running
//   process_probe monitors           each monitor's rectangle and the virtual screen's
// Under Wine 8 GetProcessHandleCount answers 0 and GetGuiResources is a stub that answers 0,
// so handles are counted in the system's handle list, and GDI objects in the process's GDI
// handle table, which Wine keeps per process where Windows keeps it (the PEB's
// GdiSharedHandleTable). The counts that GetProcessHandleCount and GetGuiResources give are
// printed too, so the figures say which source worked.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One entry of the system's handle list (information class 16).
struct HandleEntry {
    USHORT nProcessId;
    USHORT nBackTraceIndex;
    UCHAR nObjectType;
    UCHAR nAttributes;
    USHORT nHandle;
    void* pObject;
    ULONG nAccess;
};

struct HandleList {
    ULONG nCount;
    HandleEntry aEntries[1];
};

// One cell of a GDI handle table: a kernel address, the owner, a count, a unique value and the
// object's type (0 when the cell is free), and a user address.
struct GdiCell {
    uint64_t nKernelAddress;
    uint16_t nOwner;
    uint16_t nCount;
    uint16_t nUnique;
    uint16_t nType;
    uint64_t nUserAddress;
};

constexpr ULONG kSystemHandleInformation = 16;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
constexpr size_t kPebGdiTableOffset = 0xF8; // GdiSharedHandleTable in the 64-bit PEB
constexpr size_t kGdiCells = 0x4000;

using QuerySystemInformation = NTSTATUS(WINAPI*)(ULONG, void*, ULONG, ULONG*);
using QueryProcessInformation = NTSTATUS(WINAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);

template <typename Function> Function NtFunction(const char* pszName)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll"), pszName)));
}

// Handles that the process holds, from the system's list of every handle; -1 when unknown.
long CountHandles(DWORD nProcessId)
{
    static auto s_pfnQuery = NtFunction<QuerySystemInformation>("NtQuerySystemInformation");
    static std::vector<char> s_buffer(1 << 20);
    if (!s_pfnQuery)
        return -1;
    for (;;) {
        ULONG nNeeded = 0;
        const NTSTATUS nStatus =
            s_pfnQuery(kSystemHandleInformation, s_buffer.data(), static_cast<ULONG>(s_buffer.size()), &nNeeded);
        if (nStatus == kInfoLengthMismatch && s_buffer.size() < (64u << 20)) {
            s_buffer.resize(s_buffer.size() * 2);
            continue;
        }
        if (nStatus != 0)
            return -1;
        break;
    }
    const auto* pList = reinterpret_cast<const HandleList*>(s_buffer.data());
    long nCount = 0;
    for (ULONG i = 0; i < pList->nCount; ++i)
        nCount += pList->aEntries[i].nProcessId == static_cast<USHORT>(nProcessId) ? 1 : 0;
    return nCount;
}

// GDI objects of the process: GetGuiResources where it works, else the cells in use in the
// process's GDI handle table; -1 when neither is readable.
long CountGdiObjects(HANDLE hProcess)
{
    const DWORD nFromSystem = GetGuiResources(hProcess, GR_GDIOBJECTS);
    if (nFromSystem != 0)
        return static_cast<long>(nFromSystem);
    static auto s_pfnQuery = NtFunction<QueryProcessInformation>("NtQueryInformationProcess");
    PROCESS_BASIC_INFORMATION basic = {};
    if (!s_pfnQuery || s_pfnQuery(hProcess, 0, &basic, sizeof basic, nullptr) != 0)
        return -1;
    uint64_t nTable = 0;
    SIZE_T nRead = 0;
    if (!ReadProcessMemory(hProcess, reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTableOffset, &nTable,
                           sizeof nTable, &nRead) ||
        nTable == 0)
        return -1;
    static std::vector<GdiCell> s_cells(kGdiCells);
    if (!ReadProcessMemory(hProcess, reinterpret_cast<const void*>(static_cast<uintptr_t>(nTable)), s_cells.data(),
                           s_cells.size() * sizeof(GdiCell), &nRead))
        return -1;
    long nCount = 0;
    for (const GdiCell& cell : s_cells)
        nCount += cell.nType != 0 ? 1 : 0;
    return nCount;
}

long CountThreads(DWORD nProcessId)
{
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    long nCount = 0;
    for (BOOL bMore = Thread32First(hSnapshot, &entry); bMore; bMore = Thread32Next(hSnapshot, &entry))
        nCount += entry.th32OwnerProcessID == nProcessId ? 1 : 0;
    CloseHandle(hSnapshot);
    return nCount;
}

HWND WaitForWindow(const char* pszClass, DWORD nTimeout)
{
    const DWORD nStart = GetTickCount();
    do {
        if (HWND hWnd = FindWindowA(pszClass, nullptr))
            return hWnd;
        Sleep(50);
    } while (GetTickCount() - nStart < nTimeout);
    return nullptr;
}

int Watch(const char* pszClass, DWORD nInterval, DWORD nSeconds)
{
    HWND hWnd = WaitForWindow(pszClass, 15000);
    DWORD nProcessId = 0;
    if (!hWnd || !GetWindowThreadProcessId(hWnd, &nProcessId)) {
        std::printf("no window of class %s\n", pszClass);
        return 1;
    }
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, nProcessId);
    if (!hProcess) {
        std::printf("cannot open process %lu (error %lu)\n", nProcessId, GetLastError());
        return 1;
    }
    DWORD nSystemHandles = 0;
    const BOOL bHandleCount = GetProcessHandleCount(hProcess, &nSystemHandles);
    std::printf("sources: GetProcessHandleCount=%s%lu GetGuiResources gdi=%lu user=%lu handle-list=%ld\n",
                bHandleCount ? "" : "failed,", nSystemHandles, GetGuiResources(hProcess, GR_GDIOBJECTS),
                GetGuiResources(hProcess, GR_USEROBJECTS), CountHandles(nProcessId));
    std::fflush(stdout);
    const DWORD nStart = GetTickCount();
    do {
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        K32GetProcessMemoryInfo(hProcess, &memory, sizeof memory);
        std::printf("%lu handles=%ld gdi=%ld threads=%ld private_kb=%llu working_kb=%llu\n", GetTickCount() - nStart,
                    CountHandles(nProcessId), CountGdiObjects(hProcess), CountThreads(nProcessId),
                    static_cast<unsigned long long>(memory.PagefileUsage / 1024),
                    static_cast<unsigned long long>(memory.WorkingSetSize / 1024));
        std::fflush(stdout);
    } while (WaitForSingleObject(hProcess, nInterval) == WAIT_TIMEOUT && GetTickCount() - nStart < nSeconds * 1000);
    CloseHandle(hProcess);
    return 0;
}

BOOL CALLBACK PrintBox(HWND hWnd, LPARAM pnCount)
{
    char szClass[16] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    if (std::strcmp(szClass, "#32770") != 0 || !IsWindowVisible(hWnd))
        return TRUE;
    char szCaption[256] = {};
    char szText[512] = {};
    GetWindowTextA(hWnd, szCaption, sizeof szCaption);
    GetDlgItemTextA(hWnd, 0xFFFF, szText, sizeof szText);
    for (char* p = szText; *p; ++p)
        *p = *p == '\n' || *p == '\r' ? ' ' : *p;
    DWORD nProcessId = 0;
    GetWindowThreadProcessId(hWnd, &nProcessId);
    std::printf("box pid=%lu caption=\"%s\" text=\"%s\"\n", nProcessId, szCaption, szText);
    ++*reinterpret_cast<int*>(pnCount);
    return TRUE;
}

int Boxes()
{
    int nCount = 0;
    EnumWindows(PrintBox, reinterpret_cast<LPARAM>(&nCount));
    if (nCount == 0)
        std::printf("no boxes\n");
    return 0;
}

int Count(const char* pszImage)
{
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return 1;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int nCount = 0;
    for (BOOL bMore = Process32First(hSnapshot, &entry); bMore; bMore = Process32Next(hSnapshot, &entry))
        nCount += _stricmp(entry.szExeFile, pszImage) == 0 ? 1 : 0;
    CloseHandle(hSnapshot);
    std::printf("%d\n", nCount);
    return 0;
}

BOOL CALLBACK PrintMonitor(HMONITOR hMonitor, HDC, LPRECT pRect, LPARAM)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(hMonitor, &info);
    std::printf("monitor %ld,%ld,%ld,%ld primary=%d\n", pRect->left, pRect->top, pRect->right - pRect->left,
                pRect->bottom - pRect->top, (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0);
    return TRUE;
}

int Monitors()
{
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    std::printf("virtual %d,%d,%d,%d\n", GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "watch") == 0)
        return Watch(argv[2], static_cast<DWORD>(std::atoi(argv[3])), static_cast<DWORD>(std::atoi(argv[4])));
    if (argc >= 2 && std::strcmp(argv[1], "boxes") == 0)
        return Boxes();
    if (argc >= 3 && std::strcmp(argv[1], "count") == 0)
        return Count(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "monitors") == 0)
        return Monitors();
    std::fprintf(stderr, "usage: process_probe watch <class> <interval ms> <seconds> | boxes | count <image> | "
                         "monitors\n");
    return 2;
}

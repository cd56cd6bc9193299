// The saver's entry point.
#include "shell/win32/saver_host.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR pszArgs, int)
{
    return RunScreenSaverHost(hInstance, pszArgs);
}

// The floor of the bench for the soak's CPU figures: a top-most pop-up over the whole virtual
// screen, like the saver's window, with an OpenGL context of the saver's pixel format, that
// does nothing but swap its untouched back buffer on a 10 ms timer.
//   bare_swap <seconds>   ends after that many seconds, or on a key press or a click
#include <windows.h>

#include <cstdlib>

namespace {

const char kClassName[] = "VantrelBareSwap";
HDC s_hDC = nullptr;

LRESULT CALLBACK BareProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_TIMER:
        Sleep(0); // as the saver's host does before each frame
        SwapBuffers(s_hDC);
        return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }
}

bool CreateContext(HWND hWnd)
{
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.iLayerType = PFD_MAIN_PLANE;
    s_hDC = GetDC(hWnd);
    const int nFormat = s_hDC ? ChoosePixelFormat(s_hDC, &request) : 0;
    if (nFormat == 0 || !SetPixelFormat(s_hDC, nFormat, &request))
        return false;
    HGLRC hRC = wglCreateContext(s_hDC);
    return hRC && wglMakeCurrent(s_hDC, hRC);
}

} // namespace

int main(int argc, char** argv)
{
    const UINT nSeconds = argc > 1 ? static_cast<UINT>(std::atoi(argv[1])) : 60;
    HINSTANCE hInstance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = BareProc;
    windowClass.hInstance = hInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST, kClassName, "bare", WS_POPUP | WS_VISIBLE,
                                GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                                nullptr, hInstance, nullptr);
    if (!hWnd || !CreateContext(hWnd))
        return 1;
    SetTimer(hWnd, 1, 10, nullptr);
    const DWORD nEnd = GetTickCount() + nSeconds * 1000;
    MSG message;
    while (GetTickCount() < nEnd) {
        // The end is checked between messages: the 10 ms timer keeps them coming.
        if (GetMessageA(&message, nullptr, 0, 0) <= 0)
            return 0;
        DispatchMessageA(&message);
    }
    DestroyWindow(hWnd);
    return 0;
}

// Windows test helpers: test windows, message pumping, a GL context, pixel read-back.
#include "win_test_util.h"

#include <GL/gl.h>

namespace {

// Creates popup windows for tests, runs their message queue for a bounded time, and gives a window
// an OpenGL context whose pixels can be read back. GLTestWindow builds on CreateTestWindow, and
// ReadPixel needs the context that Create has made current on the calling thread.
const char kTestClass[] = "VantrelTestWindow";

} // namespace

HWND CreateTestWindow(int nWidth, int nHeight, WNDPROC pfnProc, const char* pszTitle, bool bPump)
{
    char szClass[64]; // one class per window procedure
    wsprintfA(szClass, "%s%p", kTestClass, reinterpret_cast<void*>(pfnProc));
    WNDCLASSA windowClass = {};
    // The window keeps one device context for life, so the pixel format and GL context set on it
    // stay valid.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = pfnProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = szClass;
    RegisterClassA(&windowClass); // fails harmlessly when already registered
    RECT rect = {0, 0, nWidth, nHeight};
    AdjustWindowRect(&rect, WS_POPUP, FALSE);
    HWND hWnd = CreateWindowExA(0, szClass, pszTitle, WS_POPUP | WS_VISIBLE, 0, 0, rect.right - rect.left,
                                rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (bPump)
        PumpMessages(50);
    return hWnd;
}

// Runs at least one pass, even for 0 ms. The signed difference survives the tick counter's wrap:
// with nEnd 0x10 and the clock at 0xFFFFFFF0, it is 32, so the loop goes on.
void PumpMessages(DWORD nMilliseconds)
{
    const DWORD nEnd = GetTickCount() + nMilliseconds;
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(1);
    } while (static_cast<int>(nEnd - GetTickCount()) > 0);
}

// On failure, the handles obtained so far stay in the members for Destroy to release.
bool GLTestWindow::Create(int nWidth, int nHeight)
{
    hWnd = CreateTestWindow(nWidth, nHeight);
    if (!hWnd)
        return false;
    hDC = GetDC(hWnd);
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cAlphaBits = 8; // as the saver asks: its frames mark their buffers in the alpha
    const int nFormat = ChoosePixelFormat(hDC, &request);
    if (nFormat == 0 || !SetPixelFormat(hDC, nFormat, &request))
        return false;
    hRC = wglCreateContext(hDC);
    return hRC && wglMakeCurrent(hDC, hRC);
}

// Releases in reverse order of creation, skipping null handles, so it also cleans up after a
// partial Create. The context must stop being current before it is deleted.
void GLTestWindow::Destroy()
{
    if (hRC) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(hRC);
    }
    if (hDC)
        ReleaseDC(hWnd, hDC);
    if (hWnd)
        DestroyWindow(hWnd);
    *this = GLTestWindow();
}

Rgb ReadPixel(int nX, int nY, int nHeight)
{
    uint8_t ab[4] = {};
    // GL counts rows from the bottom, nY from the top: with nHeight 480, nY 0 reads row 479.
    glReadPixels(nX, nHeight - 1 - nY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, ab);
    return {ab[0], ab[1], ab[2]};
}

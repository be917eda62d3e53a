/*
 * The Windows back end of the platform layer, built on the Win32 API.
 */
#include "Platform.h"

#include <windows.h>

namespace Platform {

namespace {

HWND toHwnd(WindowHandle handle)
{
    return reinterpret_cast<HWND>(handle);
}

} // namespace

void setScreenSaverRunning(bool running)
{
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running ? TRUE : FALSE, nullptr, 0);
}

bool screenSaverRunning()
{
    BOOL running = FALSE;
    SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    return running != FALSE;
}

bool embed(WindowHandle child, WindowHandle host, ClientSize *hostClient)
{
    RECT client;
    // GetClientRect fails on a handle that names no window, before anything is changed.
    if (!GetClientRect(toHwnd(host), &client))
        return false;
    SetParent(toHwnd(child), toHwnd(host));
    hostClient->width = client.right - client.left;
    hostClient->height = client.bottom - client.top;
    return true;
}

bool endsPreview(const char *, const void *message)
{
    if (!message)
        return false;
    const UINT id = static_cast<const MSG *>(message)->message;
    // Either the host destroying the window or a system command sent to it ends the preview.
    return id == WM_DESTROY || id == WM_SYSCOMMAND;
}

} // namespace Platform

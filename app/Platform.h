#ifndef PLATFORM_H
#define PLATFORM_H

#include <cstdint>

// The little the forms need from the windowing system. Plain types only, so that
// each back end (one source file each) can be written against its own system headers.
namespace Platform {

// A native window: an HWND on Windows, an X11 window id on X11.
using WindowHandle = std::uintptr_t;

struct ClientSize
{
    int width;
    int height;
};

// One system-wide switch, not a count: the first caller to lower it lowers it for all.
void setScreenSaverRunning(bool running);
bool screenSaverRunning();

// Makes `child` a native child of `host` and reports the size of the host's client area.
// Returns false, and changes nothing, when `host` names no window.
bool embed(WindowHandle child, WindowHandle host, ClientSize *hostClient);

// Whether a native message that reached the preview's own window ends the preview.
bool endsPreview(const char *eventType, const void *message);

} // namespace Platform

#endif // PLATFORM_H

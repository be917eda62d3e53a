// The Windows back end of the platform layer against real Win32 windows.

#include "Checks.h"
#include "Platform.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The host's client size. embed must report this, not the larger outer size of the window.
constexpr int hostClientWidth = 152;
constexpr int hostClientHeight = 112;
const wchar_t hostClass[] = L"PlatformWinTestHost";
const wchar_t formClass[] = L"PlatformWinTestForm";
// Passed to endsPreview the way Qt names a Windows message; the last check in
// tellsWhichMessagesEndPreview shows it is not examined.
const char eventType[] = "windows_generic_MSG";

// Gathers every result; main returns its finish code.
Checks checks;

// Messages for which the back end said that the preview ends, as a form's window
// procedure would ask it.
std::vector<UINT> endingMessages;

// Asks the back end about each message just as a form would and records those that end the
// preview. It then always hands the message to DefWindowProcW, so the window still behaves
// normally.
LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG record = {window, message, wParam, lParam, 0, {0, 0}};
    if (Platform::endsPreview(eventType, &record))
        endingMessages.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerWindowClass(const wchar_t *name, WNDPROC procedure)
{
    // Zero-filled so unset fields take their defaults; the result of registering is not checked.
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

// A framed window, so that its client area is smaller than the window itself.
HWND createHost()
{
    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame = {0, 0, hostClientWidth, hostClientHeight};
    // Grows the rectangle from the client area to the outer size for this style, so the client
    // area comes out at 152 by 112.
    AdjustWindowRect(&frame, style, FALSE);
    return CreateWindowW(hostClass, L"host", style, 40, 40, frame.right - frame.left,
                         frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

// Like the forms' own native windows: top-level and frameless.
HWND createForm()
{
    // Created without a parent, so its native parent is the desktop window.
    return CreateWindowW(formClass, L"form", WS_POPUP, 300, 200, 64, 48, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

Platform::WindowHandle handleOf(HWND window)
{
    return reinterpret_cast<Platform::WindowHandle>(window);
}

HWND nativeParent(HWND window)
{
    // GA_PARENT gives the desktop window for a top-level window, which the first check in
    // embedsIntoHost relies on.
    return GetAncestor(window, GA_PARENT);
}

std::string describe(const char *what, const char *subject)
{
    return std::string(what) + " (" + subject + ")";
}

void embedsIntoHost()
{
    const HWND host = createHost();
    const HWND form = createForm();
    checks.check(host && form, "host and form windows created");
    checks.check(nativeParent(form) == GetDesktopWindow(), "form starts as a top-level window");

    // Filled with -1, so the check shows that embed wrote the size.
    Platform::ClientSize client = {-1, -1};
    checks.check(Platform::embed(handleOf(form), handleOf(host), &client),
                 "embed into a real host succeeds");
    checks.check(nativeParent(form) == host, "form's native parent is the host");
    checks.check(client.width == hostClientWidth && client.height == hostClientHeight,
                 "reported size is the host's client area, 152x112");

    // Destroying the host also destroys the form, which is now its child.
    DestroyWindow(host);
}

void leavesFormAloneWithoutHost()
{
    struct NoWindow
    {
        const char *name;
        Platform::WindowHandle handle;
    };
    // Each handle is first checked to name no window, so the rest of the loop rests on that.
    const NoWindow noWindows[] = {{"handle 0", 0}, {"handle 12345", 12345}};

    for (const NoWindow &noWindow : noWindows) {
        checks.check(!IsWindow(reinterpret_cast<HWND>(noWindow.handle)),
                     describe("names no window", noWindow.name).c_str());

        // The form already sits in another window: a stray SetParent would move it.
        const HWND previousHost = createHost();
        const HWND form = createForm();
        // Placed in another host first, so any move by a failed embed would show.
        SetParent(form, previousHost);
        RECT before;
        GetWindowRect(form, &before);

        // Odd values that embed must leave as they are when it fails.
        const Platform::ClientSize untouched = {-7, -9};
        Platform::ClientSize client = untouched;
        checks.check(!Platform::embed(handleOf(form), noWindow.handle, &client),
                     describe("embed reports no window", noWindow.name).c_str());
        checks.check(nativeParent(form) == previousHost,
                     describe("form keeps its native parent", noWindow.name).c_str());
        RECT after;
        GetWindowRect(form, &after);
        checks.check(EqualRect(&before, &after) != FALSE,
                     describe("form is not moved or resized", noWindow.name).c_str());
        checks.check(client.width == untouched.width && client.height == untouched.height,
                     describe("reported size left unwritten", noWindow.name).c_str());

        // Destroying the previous host also destroys the form inside it.
        DestroyWindow(previousHost);
    }
}

bool systemSaysScreenSaverRunning()
{
    BOOL running = FALSE;
    // The system's own reading, taken apart from the back end's.
    SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    return running != FALSE;
}

void switchesScreenSaverFlag()
{
    struct Step
    {
        const char *name;
        bool running;
    };
    // Raising and lowering twice in turn checks both directions, and that each change holds after
    // the other.
    const Step steps[] = {{"raised", true}, {"lowered", false}, {"raised again", true},
                          {"lowered again", false}};

    for (const Step &step : steps) {
        Platform::setScreenSaverRunning(step.running);
        checks.check(systemSaysScreenSaverRunning() == step.running,
                     describe("system reads the flag back", step.name).c_str());
        checks.check(Platform::screenSaverRunning() == step.running,
                     describe("back end reads the flag back", step.name).c_str());
    }
}

void tellsWhichMessagesEndPreview()
{
    struct Message
    {
        const char *name;
        UINT message;
        WPARAM wParam;
        bool ends;
    };
    // WM_SYSCOMMAND ends the preview for every wParam listed here, 0 and 0xFFFF included;
    // WM_CLOSE, ordinary input and WM_QUIT do not.
    const Message messages[] = {
        {"WM_DESTROY", WM_DESTROY, 0, true},
        {"WM_SYSCOMMAND SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, true},
        {"WM_SYSCOMMAND SC_SCREENSAVE", WM_SYSCOMMAND, SC_SCREENSAVE, true},
        {"WM_SYSCOMMAND SC_MONITORPOWER", WM_SYSCOMMAND, SC_MONITORPOWER, true},
        {"WM_SYSCOMMAND 0", WM_SYSCOMMAND, 0, true},
        {"WM_SYSCOMMAND 0xFFFF", WM_SYSCOMMAND, 0xFFFF, true},
        {"WM_CLOSE", WM_CLOSE, 0, false},
        {"WM_PAINT", WM_PAINT, 0, false},
        {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, false},
        {"WM_KEYDOWN", WM_KEYDOWN, VK_SPACE, false},
        {"WM_QUIT", WM_QUIT, 0, false},
    };

    for (const Message &message : messages) {
        // No window handle is given; only the message and wParam vary.
        const MSG record = {nullptr, message.message, message.wParam, 0, 0, {0, 0}};
        checks.check(Platform::endsPreview(eventType, &record) == message.ends,
                     describe(message.ends ? "ends the preview" : "leaves the preview running",
                              message.name)
                         .c_str());
    }

    checks.check(!Platform::endsPreview(eventType, nullptr),
                 "null message leaves the preview running");
    const MSG destroy = {nullptr, WM_DESTROY, 0, 0, 0, {0, 0}};
    // A null event type still ends the preview on WM_DESTROY.
    checks.check(Platform::endsPreview(nullptr, &destroy), "event type is not examined");
}

void hostDestructionEndsPreview()
{
    endingMessages.clear();
    const HWND host = createHost();
    const HWND form = createForm();
    // Left unset and not read afterwards.
    Platform::ClientSize client;
    Platform::embed(handleOf(form), handleOf(host), &client);
    ShowWindow(host, SW_SHOW);
    ShowWindow(form, SW_SHOW);
    MSG pending;
    // Drains everything queued by embedding and showing, so any ending message appears before the
    // check.
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&pending);
    checks.check(endingMessages.empty(), "nothing ends the preview while the host lives");

    // Destroying the host destroys the embedded form too, which sends WM_DESTROY through
    // formProcedure.
    DestroyWindow(host);
    checks.check(!IsWindow(form), "destroying the host destroys the embedded form");
    // Exactly one ending message, WM_DESTROY; no other message of the destruction ends the
    // preview.
    checks.check(endingMessages == std::vector<UINT>{WM_DESTROY},
                 "the form's window procedure sees WM_DESTROY end the preview");
}

} // namespace

int main()
{
    // Both classes must be registered before any window is created; the host uses the default
    // procedure.
    registerWindowClass(hostClass, DefWindowProcW);
    registerWindowClass(formClass, formProcedure);
    embedsIntoHost();
    leavesFormAloneWithoutHost();
    switchesScreenSaverFlag();
    tellsWhichMessagesEndPreview();
    hostDestructionEndsPreview();
    // The exit code is 0 only when no check failed.
    return checks.finish();
}

#include "Platform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <limits>

// X11 has no screen-saver-running switch for a client to set; the flag stays
// process state.
namespace {

bool screenSaverFlag = false;

// Asked on Qt's own connection: the host is on the server Qt opened, which "-display"
// may have chosen over $DISPLAY. Taking the errors with the replies keeps a bad
// handle's errors out of Qt's event stream. Only a window can be a host; a pixmap id
// also has a geometry.
bool hostClientSize(const xcb_window_t &host, Platform::ClientSize *hostClient)
{
    xcb_connection_t *connection = QX11Info::connection();
    if (!connection || host == XCB_WINDOW_NONE)
        return false;
    const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(connection, host);
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, host);
    xcb_generic_error_t *attributesError = nullptr;
    xcb_generic_error_t *geometryError = nullptr;
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, attributesCookie, &attributesError);
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, geometryCookie, &geometryError);
    const bool isWindow = attributes && geometry;
    if (isWindow)
        *hostClient = Platform::ClientSize{geometry->width, geometry->height};
    std::free(attributes);
    std::free(geometry);
    std::free(attributesError);
    std::free(geometryError);
    return isWindow;
}

// Deletes the host's wrapper once the form has destroyed its own window, the
// wrapper's child: any earlier would take the form's window with it, and after the
// form no Qt object is left to do it before the platform goes.
class WrapperRelease : public QObject
{
public:
    explicit WrapperRelease(QWindow *wrapper) : QObject(wrapper) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Destroy)
            delete parent();
        return false;
    }
};

QWindow *windowOf(const Platform::WindowHandle &handle)
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->handle() && window->winId() == handle)
            return window;
    }
    return nullptr;
}

} // namespace

namespace Platform {

void setScreenSaverRunning(bool running)
{
    screenSaverFlag = running;
}

bool screenSaverRunning()
{
    return screenSaverFlag;
}

bool embed(WindowHandle child, WindowHandle host, ClientSize *hostClient)
{
    if (host > std::numeric_limits<xcb_window_t>::max())
        return false;
    QWindow *childWindow = windowOf(child);
    if (!childWindow || !hostClientSize(static_cast<xcb_window_t>(host), hostClient))
        return false;
    // Qt must do the re-parenting itself, or it keeps stale window coordinates.
    // The host stays foreign: Qt never destroys it.
    QWindow *hostWindow = QWindow::fromWinId(host);
    childWindow->setParent(hostWindow);
    if (QWidget *form = QWidget::find(child))
        form->installEventFilter(new WrapperRelease(hostWindow));
    return true;
}

bool endsPreview(const char *eventType, const void *message)
{
    if (!message || std::strcmp(eventType, "xcb_generic_event_t") != 0)
        return false;
    // The high bit marks an event sent by another client.
    const auto event = static_cast<const xcb_generic_event_t *>(message);
    return (event->response_type & ~0x80) == XCB_DESTROY_NOTIFY;
}

} // namespace Platform

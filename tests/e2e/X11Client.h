#ifndef X11CLIENT_H
#define X11CLIENT_H

#include <QImage>
#include <QRect>
#include <QVector>

#include <xcb/xcb.h>

// A client of its own on the X server the tests run against (or on `display`): it
// makes host windows and looks at the windows of the program under test from outside.
class X11Client
{
public:
    explicit X11Client(const QByteArray &display = QByteArray());
    ~X11Client();
    X11Client(const X11Client &) = delete;
    X11Client &operator=(const X11Client &) = delete;

    bool isConnected() const;

    // A mapped top-level window, as the screen-saver host's preview window is.
    xcb_window_t createHost(const QSize &size);
    // An id that named a window once and names none now.
    xcb_window_t deadWindow();
    // Has a geometry as a window has, but is none.
    xcb_pixmap_t createPixmap();
    void destroy(const xcb_window_t &window);

    bool isWindow(const xcb_window_t &window);
    QVector<xcb_window_t> children(const xcb_window_t &window);
    // Relative to the parent window.
    QRect geometry(const xcb_window_t &window);
    bool isViewable(const xcb_window_t &window);
    // The viewable top-level windows that name `pid` as their process.
    QVector<xcb_window_t> viewableWindowsOf(const qint64 &pid);
    QImage grab(const xcb_window_t &window);
    QRect rootGeometry();

    // Counts every window mapped on the screen from now on.
    void watchMaps();
    int mapsSeen();

private:
    xcb_atom_t atom(const char *name);
    quint32 cardinalProperty(const xcb_window_t &window, const xcb_atom_t &property);

    xcb_connection_t *connection;
    xcb_screen_t *screen;
    int maps;
};

#endif // X11CLIENT_H

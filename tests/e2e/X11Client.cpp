/*
 * Talks to the X server directly through XCB. The constructor connects and takes the first screen,
 * and every later request goes out on that connection. Each query sends a request and blocks on
 * its reply. A null reply turns into an empty or false result. Requests that create or destroy
 * windows are flushed at once, so the server acts on them before the test looks. `watchMaps` and
 * `mapsSeen` share the `maps` counter, which is fed by map events from the root window.
 */
#include "X11Client.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB hands back replies allocated with malloc, so the owner frees them with `std::free`.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

X11Client::X11Client(const QByteArray &display)
    : connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr)),
      screen(nullptr),
      maps(0)
{
    // If the connection failed, `screen` stays null and `isConnected` reports false. Every other
    // method dereferences `screen`, so that check must come first.
    if (!xcb_connection_has_error(connection))
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

X11Client::~X11Client()
{
    xcb_disconnect(connection);
}

bool X11Client::isConnected() const
{
    return screen != nullptr;
}

xcb_window_t X11Client::createHost(const QSize &size)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel};
    // The window is placed at 20,20 on the root with a white background. Width and height are
    // narrowed to 16 bits, the size the request carries.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 20, 20,
                      static_cast<uint16_t>(size.width()), static_cast<uint16_t>(size.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return window;
}

xcb_window_t X11Client::deadWindow()
{
    const xcb_window_t window = createHost(QSize(10, 10));
    destroy(window);
    // The id comes back after the window is destroyed, so later requests on it name a window that
    // no longer exists.
    return window;
}

xcb_pixmap_t X11Client::createPixmap()
{
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    // The pixmap is 16x16 at the root's depth.
    xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, 16, 16);
    xcb_flush(connection);
    return pixmap;
}

void X11Client::destroy(const xcb_window_t &window)
{
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}

bool X11Client::isWindow(const xcb_window_t &window)
{
    return owned(xcb_get_window_attributes_reply(
                     connection, xcb_get_window_attributes(connection, window), nullptr))
        != nullptr;
}

QVector<xcb_window_t> X11Client::children(const xcb_window_t &window)
{
    const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t *first = xcb_query_tree_children(tree.get());
    // The child ids are copied out before `tree` frees the reply they point into.
    return QVector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
}

QRect X11Client::geometry(const xcb_window_t &window)
{
    const auto reply = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!reply)
        return QRect();
    return QRect(reply->x, reply->y, reply->width, reply->height);
}

bool X11Client::isViewable(const xcb_window_t &window)
{
    const auto attributes = owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QVector<xcb_window_t> X11Client::viewableWindowsOf(const qint64 &pid)
{
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    QVector<xcb_window_t> windows;
    // Only direct children of the root are checked. A window without `_NET_WM_PID` reads as 0 and
    // is passed over.
    for (const xcb_window_t window : children(screen->root)) {
        if (cardinalProperty(window, pidAtom) == pid && isViewable(window))
            windows.append(window);
    }
    return windows;
}

QImage X11Client::grab(const xcb_window_t &window)
{
    const QRect area = geometry(window);
    const auto image = owned(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                      static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height()), ~0u),
        nullptr));
    // Only depth-24 images are accepted, and the data length must equal the RGB32 image size. For
    // example, a 152x112 window needs 152*112*4 = 68096 bytes, so any row padding or other pixel
    // layout gives a null image.
    if (!image || image->depth != 24)
        return QImage();
    const int bytes = xcb_get_image_data_length(image.get());
    QImage frame(area.size(), QImage::Format_RGB32);
    if (bytes != frame.sizeInBytes())
        return QImage();
    std::memcpy(frame.bits(), xcb_get_image_data(image.get()), static_cast<size_t>(bytes));
    return frame;
}

QRect X11Client::rootGeometry()
{
    return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

void X11Client::watchMaps()
{
    const uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, mask);
    // This drains the maps already queued and then zeroes the count, so only maps after this call
    // are counted.
    mapsSeen();
    maps = 0;
}

int X11Client::mapsSeen()
{
    // A round trip first, so that every map the server has made so far is queued.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
        // Bit 0x80 marks events sent with SendEvent. Masking it off counts those maps as well.
        if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY)
            ++maps;
        std::free(event);
    }
    return maps;
}

xcb_atom_t X11Client::atom(const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    // With only_if_exists set, a name the server has not interned yields `XCB_ATOM_NONE` instead
    // of a new atom.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

quint32 X11Client::cardinalProperty(const xcb_window_t &window, const xcb_atom_t &property)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // The request asks for one 32-bit CARDINAL at offset 0. A missing property, another type, or a
    // value not 4 bytes long all read as 0.
    if (!reply || xcb_get_property_value_length(reply.get()) != sizeof(quint32))
        return 0;
    return *static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
}

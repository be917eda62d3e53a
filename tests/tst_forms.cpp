/*
 * Drives the full-screen and preview forms inside this process on a live X server. It checks the
 * screen saver flag, which input closes a form, that closing one form ends the event loop, and how
 * the preview embeds into and leaves a host window. Host windows come from a separate X client
 * connection, so to Qt they are foreign. actionEndsEventLoop runs an input inside a guarded event
 * loop, PreviewProbe calls the native event hook directly, and XcbErrorWatch counts the X errors
 * that Qt logs while a preview is built.
 */
#include "Aerolume1F.h"
#include "Aerolume2F.h"
#include "HangGuard.h"
#include "Platform.h"
#include "X11Client.h"

#include <QtTest>
#include <QX11Info>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// The full-screen and preview forms in-process, on a real X server.
class tst_Forms : public QObject
{
    Q_OBJECT

private slots:
    void flagRaisedPerFormAndLoweredAtDestruction();
    void pressClosesAtOnce_data();
    void pressClosesAtOnce();
    void wheelAndReleasesKeepItOpen();
    void closingAnyWayQuits();
    void previewFillsForeignHost();
    void previewOfNoWindowIsNotEmbedded_data();
    void previewOfNoWindowIsNotEmbedded();
    void previewEndsOnlyOnDestroyNotify_data();
    void previewEndsOnlyOnDestroyNotify();

private:
    // A client connection of its own that creates, inspects and destroys host windows.
    X11Client x11;
};

namespace {

// Runs the event loop with `action` as its first step; true when the loop was
// ended by a quit (exit code 0) and not by the guard.
bool actionEndsEventLoop(const std::function<void()> &action)
{
    // A zero timeout queues the action, so it runs only once exec below has started the loop.
    QTimer::singleShot(0, qApp, action);
    QTimer guard;
    guard.setSingleShot(true);
    // If nothing quits in time, the guard ends the loop with code 1, so a form that fails to close
    // fails the check instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, qApp, []() { QCoreApplication::exit(1); });
    guard.start(hangGuardMs());
    return QCoreApplication::exec() == 0;
}

// Exposes the native hook the way Qt calls it.
class PreviewProbe : public Aerolume2F
{
public:
    using Aerolume2F::Aerolume2F;
    // Passes the event type and message straight to the protected nativeEvent, as Qt would, and
    // returns whether the form took the event.
    bool deliver(const QByteArray &eventType, void *message)
    {
        long result = 0;
        return nativeEvent(eventType, message, &result);
    }
};

// Counts the X errors that reach Qt's event stream from its start on, which Qt reports
// as warnings.
class XcbErrorWatch
{
public:
    XcbErrorWatch()
    {
        // Errors from requests made before the watch existed are flushed first and so are not
        // counted; the count is zeroed after that.
        awaitEarlierErrors();
        seen = 0;
        previous = qInstallMessageHandler(&XcbErrorWatch::handle);
    }
    // Puts back the handler that was active when the watch was built.
    ~XcbErrorWatch() { qInstallMessageHandler(previous); }
    // The count and the previous handler are static so that the static handle function can reach
    // them; only one watch may be active at a time.
    XcbErrorWatch(const XcbErrorWatch &) = delete;
    XcbErrorWatch &operator=(const XcbErrorWatch &) = delete;

    int errorsAfterRoundTrip() const
    {
        awaitEarlierErrors();
        return seen;
    }

private:
    static constexpr int settleMs = 200;

    // Whatever was asked before has been answered once a round trip after it is, and
    // Qt's reader thread then hands any error on to the event loop.
    static void awaitEarlierErrors()
    {
        xcb_connection_t *connection = QX11Info::connection();
        // GetInputFocus needs a reply, and X answers in order, so once the reply arrives every
        // earlier request has been answered. xcb allocates the reply, and the caller must free it.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        // Gives Qt's reader thread time to pass any error into the event loop, where it is logged.
        QTest::qWait(settleMs);
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Every message is still forwarded, so counting does not hide the warning.
        if (message.contains(QLatin1String("XCB error")))
            ++seen;
        previous(type, context, message);
    }

    static inline QtMessageHandler previous = nullptr;
    static inline int seen = 0;
};

} // namespace

void tst_Forms::flagRaisedPerFormAndLoweredAtDestruction()
{
    // The flag must start lowered, or the first check could pass without any form raising it.
    QVERIFY(!Platform::screenSaverRunning());
    std::vector<std::unique_ptr<Aerolume1F>> forms;
    for (int screen = 0; screen < 3; ++screen) {
        // Lowered before each construction, so each form has to raise it again.
        Platform::setScreenSaverRunning(false);
        forms.push_back(std::make_unique<Aerolume1F>(nullptr));
        QVERIFY2(Platform::screenSaverRunning(), "each form raises the flag itself");
    }
    forms.pop_back();
    QVERIFY2(!Platform::screenSaverRunning(), "one switch, not a count: the first destruction lowers it");
    // Raised by hand while one form is still alive, to show that its destruction lowers the flag
    // as well.
    Platform::setScreenSaverRunning(true);
    forms.pop_back();
    QVERIFY(!Platform::screenSaverRunning());
}

void tst_Forms::pressClosesAtOnce_data()
{
    // key picks keyboard or mouse; what holds either a Qt::Key or a Qt::MouseButton as an int.
    QTest::addColumn<bool>("key");
    QTest::addColumn<int>("what");
    QTest::newRow("key A") << true << int(Qt::Key_A);
    QTest::newRow("key Escape") << true << int(Qt::Key_Escape);
    QTest::newRow("left button") << false << int(Qt::LeftButton);
    QTest::newRow("right button") << false << int(Qt::RightButton);
    QTest::newRow("middle button") << false << int(Qt::MiddleButton);
}

void tst_Forms::pressClosesAtOnce()
{
    QFETCH(bool, key);
    QFETCH(int, what);
    Aerolume1F form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, hangGuardMs()));
    // A single press must quit the loop with code 0 and hide the form.
    QVERIFY(actionEndsEventLoop([&]() {
        if (key)
            QTest::keyPress(&form, Qt::Key(what));
        else
            QTest::mousePress(&form, Qt::MouseButton(what), Qt::NoModifier, QPoint(10, 10));
    }));
    QVERIFY(!form.isVisible());
}

void tst_Forms::wheelAndReleasesKeepItOpen()
{
    Aerolume1F form(nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, hangGuardMs()));
    // Sent synchronously with no loop running; none of these may close the form.
    QTest::keyRelease(&form, Qt::Key_Shift);
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // An angle delta of 120 is one wheel notch up.
    QWheelEvent wheel(QPointF(10, 10), QPointF(form.mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&form, &wheel);
    QVERIFY(form.isVisible());
}

void tst_Forms::closingAnyWayQuits()
{
    Aerolume1F form(nullptr);
    Aerolume1F otherScreen(nullptr);
    form.show();
    otherScreen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, hangGuardMs()));
    QVERIFY2(actionEndsEventLoop([&form]() { form.close(); }), "closing one form did not end the program");
    // Quitting leaves the other screen's form shown; only the closed form hides.
    QVERIFY(otherScreen.isVisible());
}

void tst_Forms::previewFillsForeignHost()
{
    const QSize hostSize(152, 112);
    const xcb_window_t host = x11.createHost(hostSize);
    QTRY_VERIFY_WITH_TIMEOUT(x11.isViewable(host), hangGuardMs());
    // The preview takes its host as a pointer to an int window id.
    int handle = static_cast<int>(host);
    Aerolume2F preview(&handle, nullptr);
    QVERIFY(preview.isEmbedded());
    QCOMPARE(preview.pos(), QPoint(0, 0));
    QCOMPARE(preview.size(), hostSize);
    // Natively a child of the host, yet still a top-level widget as far as Qt is concerned.
    QVERIFY(preview.isWindow());
    // The host must hold exactly one child, the preview's own native window.
    QTRY_COMPARE_WITH_TIMEOUT(x11.children(host), QVector<xcb_window_t>{xcb_window_t(preview.winId())}, hangGuardMs());

    preview.show();
    QTRY_VERIFY_WITH_TIMEOUT(x11.isViewable(xcb_window_t(preview.winId())), hangGuardMs());
    QCOMPARE(x11.geometry(xcb_window_t(preview.winId())), QRect(QPoint(0, 0), hostSize));

    x11.destroy(host);
    // Destroying the host from the other connection must hide the preview without any call from
    // this side.
    QTRY_VERIFY2_WITH_TIMEOUT(!preview.isVisible(), "the preview outlived its host", hangGuardMs());
}

void tst_Forms::previewOfNoWindowIsNotEmbedded_data()
{
    QTest::addColumn<int>("handle");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    // An id that once named a window but no longer does.
    QTest::newRow("destroyed window") << int(x11.deadWindow());
}

void tst_Forms::previewOfNoWindowIsNotEmbedded()
{
    QFETCH(int, handle);
    const XcbErrorWatch xcbErrors;
    Aerolume2F preview(&handle, nullptr);
    const QRect before = preview.geometry();
    QVERIFY(!preview.isEmbedded());
    // An unchanged geometry means the preview was not moved or resized to fit a host.
    QCOMPARE(preview.geometry(), before);
    QVERIFY(preview.windowHandle());
    // No parent QWindow, so it stays an ordinary top-level window.
    QVERIFY(!preview.windowHandle()->parent());
    // No X error may reach the log, not even for the destroyed window id.
    QCOMPARE(xcbErrors.errorsAfterRoundTrip(), 0);
}

void tst_Forms::previewEndsOnlyOnDestroyNotify_data()
{
    QTest::addColumn<QByteArray>("eventType");
    QTest::addColumn<int>("responseType");
    QTest::addColumn<bool>("ends");
    const QByteArray xcbEvent("xcb_generic_event_t");
    QTest::newRow("DestroyNotify") << xcbEvent << int(XCB_DESTROY_NOTIFY) << true;
    // The high bit of response_type marks an event sent by a client; DestroyNotify must end the
    // preview either way.
    QTest::newRow("DestroyNotify sent by a client") << xcbEvent << int(XCB_DESTROY_NOTIFY | 0x80) << true;
    QTest::newRow("UnmapNotify") << xcbEvent << int(XCB_UNMAP_NOTIFY) << false;
    QTest::newRow("ClientMessage") << xcbEvent << int(XCB_CLIENT_MESSAGE) << false;
    QTest::newRow("KeyPress") << xcbEvent << int(XCB_KEY_PRESS) << false;
    // The same DestroyNotify code under another event type must be ignored.
    QTest::newRow("other event type") << QByteArray("windows_generic_MSG") << int(XCB_DESTROY_NOTIFY) << false;
}

void tst_Forms::previewEndsOnlyOnDestroyNotify()
{
    QFETCH(QByteArray, eventType);
    QFETCH(int, responseType);
    QFETCH(bool, ends);
    const xcb_window_t host = x11.createHost(QSize(40, 30));
    int handle = static_cast<int>(host);
    PreviewProbe preview(&handle, nullptr);
    preview.show();
    QVERIFY(preview.isVisible());

    xcb_generic_event_t event{};
    // Only response_type is set; the rest of the event stays zeroed.
    event.response_type = static_cast<uint8_t>(responseType);
    QCOMPARE(preview.deliver(eventType, &event), ends);
    // Ending the preview hides it; every other case leaves it shown.
    QCOMPARE(preview.isVisible(), !ends);
    QVERIFY2(!preview.deliver(eventType, nullptr), "no message, nothing to end on");
    // The host is destroyed only after the checks, so no real DestroyNotify arrives during them.
    x11.destroy(host);
}

QTEST_MAIN(tst_Forms)
#include "tst_forms.moc"

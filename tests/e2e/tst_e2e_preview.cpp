/*
 * Starts the screen saver in preview mode, with "/p" and a window id, against a host window this
 * test creates either on $DISPLAY or on a second Xvfb that the saver can reach only through
 * "-display". The first test follows one preview through its life: the saver must embed exactly
 * one child that fills the host and paint balloons over the host's white. When the host is
 * destroyed, the saver must exit normally with code 0. The second test hands the saver ids that
 * name no window and expects it to exit without mapping anything. Every wait is bounded by
 * hangGuardMs().
 */
#include "HangGuard.h"
#include "ScreenSaverProcess.h"
#include "X11Client.h"

#include <QtTest>

#include <memory>

// The preview inside a real foreign window, as the screen-saver host makes one.
class tst_E2ePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsTheHostAndEndsWithIt_data();
    void fillsTheHostAndEndsWithIt();
    void handleNamingNoWindowShowsNothing_data();
    void handleNamingNoWindowShowsNothing();

private:
    X11Client x11;
};

namespace {

// The host's size, and so the geometry the embedded form must take at (0, 0).
const QSize hostSize(152, 112);

// An X server beside the one $DISPLAY names, for a host the program can reach only
// through Qt's "-display".
class OtherServer
{
public:
    OtherServer()
    {
        xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -displayfd 1, Xvfb picks a free display number itself and writes it as one line to
        // standard output, so the constructor reads that line instead of choosing a number.
        xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        // Loops until a whole line has arrived; it stops early once waitForReadyRead times out or
        // fails, and then name stays empty.
        while (!xvfb.canReadLine() && xvfb.waitForReadyRead(hangGuardMs())) {
        }
        const QByteArray number = xvfb.readLine().trimmed();
        if (!number.isEmpty())
            name = ':' + number;
    }
    ~OtherServer()
    {
        xvfb.terminate();
        xvfb.waitForFinished(hangGuardMs());
    }

    // Empty when the server did not come up.
    QByteArray display() const { return name; }

private:
    QProcess xvfb;
    QByteArray name;
};

// The host's own background is white; the animation is balloons over black.
bool showsBalloons(const QImage &frame)
{
    // A frame passes only if it holds pure black and some other colour; a single white pixel means
    // part of the host still shows, so the scan stops there.
    bool black = false;
    bool coloured = false;
    for (int y = 0; y < frame.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pixel = row[x] & RGB_MASK;
            if (pixel == (QColor(Qt::white).rgb() & RGB_MASK))
                return false;
            black = black || pixel == 0;
            coloured = coloured || pixel != 0;
        }
    }
    return black && coloured;
}

} // namespace

void tst_E2ePreview::initTestCase()
{
    QVERIFY(x11.isConnected());
}

void tst_E2ePreview::fillsTheHostAndEndsWithIt_data()
{
    QTest::addColumn<bool>("hostOnOtherServer");
    QTest::newRow("host on $DISPLAY") << false;
    QTest::newRow("host on the -display server") << true;
}

void tst_E2ePreview::fillsTheHostAndEndsWithIt()
{
    QFETCH(bool, hostOnOtherServer);
    std::unique_ptr<OtherServer> otherServer;
    std::unique_ptr<X11Client> otherClient;
    QStringList arguments;
    if (hostOnOtherServer) {
        otherServer = std::make_unique<OtherServer>();
        QVERIFY2(!otherServer->display().isEmpty(), "the second Xvfb did not start");
        // A second server with the same name as $DISPLAY would let a program that ignores -display
        // pass this row.
        QVERIFY(otherServer->display() != qgetenv("DISPLAY"));
        otherClient = std::make_unique<X11Client>(otherServer->display());
        QVERIFY(otherClient->isConnected());
        arguments << QStringLiteral("-display") << QString::fromLocal8Bit(otherServer->display());
    }
    X11Client &hostServer = hostOnOtherServer ? *otherClient : x11;
    const xcb_window_t host = hostServer.createHost(hostSize);
    QTRY_VERIFY_WITH_TIMEOUT(hostServer.isViewable(host), hangGuardMs());
    // Makes sure the host's id is not also a window on $DISPLAY, so only the -display server can
    // give the preview its host.
    if (hostOnOtherServer)
        QVERIFY2(!x11.isWindow(host), "the host's id names a window on $DISPLAY too");

    ScreenSaverProcess saver;
    QVERIFY(saver.isReady());
    // The -display pair, when present, comes first, then "/p" and the host id in decimal.
    saver.start(arguments << QStringLiteral("/p") << QString::number(host));
    // A preview that finds no host ends at once: wait for that too.
    QTRY_VERIFY_WITH_TIMEOUT(!hostServer.children(host).isEmpty() || !saver.isRunning(), hangGuardMs());
    QVERIFY2(saver.isRunning(), "the preview ended without embedding");
    // Exactly one child, the form; a second child would be a stray window inside the host.
    QCOMPARE(hostServer.children(host).size(), 1);
    const xcb_window_t form = hostServer.children(host).constFirst();
    QTRY_VERIFY_WITH_TIMEOUT(hostServer.isViewable(form), hangGuardMs());
    QCOMPARE(hostServer.geometry(form), QRect(QPoint(0, 0), hostSize));
    // Neither server may report a viewable window for the saver's pid; in the $DISPLAY row both
    // calls ask the same server.
    QVERIFY(x11.viewableWindowsOf(saver.pid()).isEmpty());
    QVERIFY(hostServer.viewableWindowsOf(saver.pid()).isEmpty());

    // Retried because the first grabs may still show the host's white before the animation covers
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(showsBalloons(hostServer.grab(host)), hangGuardMs());
    QVERIFY(saver.isRunning());

    // Started right after the destroy request, so the logged delay is how long the preview takes
    // to notice that its host is gone.
    QElapsedTimer sinceDestroyed;
    hostServer.destroy(host);
    sinceDestroyed.start();
    QVERIFY2(saver.waitForExit(hangGuardMs()), "the preview outlived its host");
    qInfo("the preview ended %lld ms after its host", sinceDestroyed.elapsed());
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
}

void tst_E2ePreview::handleNamingNoWindowShowsNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("zero") << QStringList{"/p", "0"};
    QTest::newRow("no such window") << QStringList{"/p", "12345"};
    QTest::newRow("destroyed window") << QStringList{"/p", "dead"};
    QTest::newRow("pixmap") << QStringList{"/p", "pixmap"};
    QTest::newRow("letters") << QStringList{"/p", "abc"};
    QTest::newRow("hexadecimal") << QStringList{"/p", "0x10"};
    QTest::newRow("above 32 bits") << QStringList{"/p", "99999999999"};
    QTest::newRow("negative") << QStringList{"/p", "-7"};
    QTest::newRow("no handle") << QStringList{"/p"};
    QTest::newRow("upper case, no handle") << QStringList{"/P"};
}

void tst_E2ePreview::handleNamingNoWindowShowsNothing()
{
    QFETCH(QStringList, arguments);
    // The "dead" and "pixmap" rows get ids the server really handed out: a window already
    // destroyed, and a pixmap, which is not a window.
    if (arguments.value(1) == QLatin1String("dead"))
        arguments[1] = QString::number(x11.deadWindow());
    else if (arguments.value(1) == QLatin1String("pixmap"))
        arguments[1] = QString::number(x11.createPixmap());
    // toUInt gives 0 for any text that is not a plain decimal that fits, such as "abc", "0x10",
    // "-7", "99999999999" or the missing value of the "/p"-only rows.
    QVERIFY(!x11.isWindow(arguments.value(1).toUInt()));

    // Watching starts before the saver does, so mapsSeen counts any window the saver maps before
    // it exits.
    x11.watchMaps();
    ScreenSaverProcess saver;
    QVERIFY(saver.isReady());
    saver.start(arguments);
    QVERIFY2(saver.waitForExit(hangGuardMs()), "the program waits for a window it cannot have");
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(x11.mapsSeen(), 0);
}

QTEST_GUILESS_MAIN(tst_E2ePreview)
#include "tst_e2e_preview.moc"

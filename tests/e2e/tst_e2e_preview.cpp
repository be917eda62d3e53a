#include "ScreenSaverProcess.h"
#include "X11Client.h"

#include <QtTest>

// The preview inside a real foreign window, as the screen-saver host makes one.
class tst_E2ePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsTheHostAndEndsWithIt();
    void handleNamingNoWindowShowsNothing_data();
    void handleNamingNoWindowShowsNothing();

private:
    X11Client x11;
};

namespace {

constexpr int startTimeoutMs = 10000;

// A preview ends within a second of its host; instrumented builds, slower to exit,
// allow more through PREVIEW_EXIT_LIMIT_S, as the reliability scripts do.
int previewExitTimeoutMs()
{
    bool set = false;
    const int seconds = qEnvironmentVariableIntValue("PREVIEW_EXIT_LIMIT_S", &set);
    return 1000 * (set ? seconds : 1);
}
const QSize hostSize(152, 112);

// The host's own background is white; the animation is balloons over black.
bool showsBalloons(const QImage &frame)
{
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

void tst_E2ePreview::fillsTheHostAndEndsWithIt()
{
    const xcb_window_t host = x11.createHost(hostSize);
    QTRY_VERIFY(x11.isViewable(host));
    ScreenSaverProcess saver;
    QVERIFY(saver.isReady());
    saver.start({QStringLiteral("/p"), QString::number(host)});

    QTRY_COMPARE_WITH_TIMEOUT(x11.children(host).size(), 1, startTimeoutMs);
    const xcb_window_t form = x11.children(host).constFirst();
    QTRY_VERIFY_WITH_TIMEOUT(x11.isViewable(form), startTimeoutMs);
    QCOMPARE(x11.geometry(form), QRect(QPoint(0, 0), hostSize));
    QVERIFY(x11.viewableWindowsOf(saver.pid()).isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(showsBalloons(x11.grab(host)), startTimeoutMs);
    QVERIFY(saver.isRunning());

    x11.destroy(host);
    QVERIFY2(saver.waitForExit(previewExitTimeoutMs()), "the preview outlived its host");
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
}

void tst_E2ePreview::handleNamingNoWindowShowsNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("zero") << QStringList{"/p", "0"};
    QTest::newRow("no such window") << QStringList{"/p", "12345"};
    QTest::newRow("destroyed window") << QStringList{"/p", "dead"};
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
    if (arguments.value(1) == QLatin1String("dead"))
        arguments[1] = QString::number(x11.deadWindow());
    QVERIFY(!x11.isWindow(arguments.value(1).toUInt()));

    x11.watchMaps();
    ScreenSaverProcess saver;
    QVERIFY(saver.isReady());
    saver.start(arguments);
    QVERIFY2(saver.waitForExit(startTimeoutMs), "the program waits for a window it cannot have");
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(x11.mapsSeen(), 0);
}

QTEST_GUILESS_MAIN(tst_E2ePreview)
#include "tst_e2e_preview.moc"

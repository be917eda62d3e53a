#include "HangGuard.h"
#include "ScreenSaverProcess.h"
#include "X11Client.h"

#include <QtTest>

// Full-screen mode and the choice of mode, driven through the X server with real
// pointer and key input.
class tst_E2eFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twelfthMoveEnds();
    void pressEndsAtOnce_data();
    void pressEndsAtOnce();
    void wheelAndReleasesDoNotEnd();
    void argumentSelectsMode_data();
    void argumentSelectsMode();

private:
    // Starts the saver with the pointer parked away from where the moves go.
    void startShown(ScreenSaverProcess &saver, const QStringList &arguments);
    QRect shownWindow(ScreenSaverProcess &saver);

    X11Client x11;
};

namespace {

// How long a form that should stay is watched for ending on its own.
constexpr int stayMs = 1000;

bool showsColour(const QImage &frame)
{
    for (int y = 0; y < frame.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (row[x] & RGB_MASK)
                return true;
        }
    }
    return false;
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The balloons rise in every frame, so a changed picture is a frame drawn.
bool awaitFrame(X11Client &x11, const xcb_window_t &form)
{
    const QImage before = x11.grab(form);
    return QTest::qWaitFor([&]() { return x11.grab(form) != before; }, hangGuardMs());
}

// Waits until the pointer is there (only for a place other than where it is), then
// until the form has drawn two frames since: its event loop has taken the move by
// then, so Qt, which merges the motion events it finds queued together, cannot merge
// it with the next one, however busy the machine.
bool movePointer(X11Client &x11, const xcb_window_t &form, const int &x, const int &y)
{
    return xdotool({"mousemove", "--sync", QString::number(x), QString::number(y)})
        && awaitFrame(x11, form) && awaitFrame(x11, form);
}

} // namespace

void tst_E2eFullScreen::initTestCase()
{
    QVERIFY(x11.isConnected());
}

void tst_E2eFullScreen::startShown(ScreenSaverProcess &saver, const QStringList &arguments)
{
    // Not synchronised: the pointer may be there already, and the saver's first
    // request reaches the server only after this one anyway.
    QVERIFY(xdotool({"mousemove", "5", "5"}));
    QVERIFY(saver.isReady());
    saver.start(arguments);
    QTRY_COMPARE_WITH_TIMEOUT(x11.viewableWindowsOf(saver.pid()).size(), 1, hangGuardMs());
}

QRect tst_E2eFullScreen::shownWindow(ScreenSaverProcess &saver)
{
    const QVector<xcb_window_t> windows = x11.viewableWindowsOf(saver.pid());
    return windows.size() == 1 ? x11.geometry(windows.constFirst()) : QRect();
}

void tst_E2eFullScreen::twelfthMoveEnds()
{
    ScreenSaverProcess saver;
    startShown(saver, {"/s"});
    QCOMPARE(shownWindow(saver), x11.rootGeometry());
    // Balloons on the screen: the form has been laid out and its event loop runs.
    const xcb_window_t form = x11.viewableWindowsOf(saver.pid()).constFirst();
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(x11.grab(form)), hangGuardMs());

    for (int move = 1; move <= 11; ++move)
        QVERIFY(movePointer(x11, form, 100 + 20 * move, 100 + 10 * move));
    QVERIFY2(!saver.waitForExit(stayMs), "ended before the twelfth move");

    QVERIFY(xdotool({"mousemove", "--sync", "600", "500"}));
    QVERIFY2(saver.waitForExit(hangGuardMs()), "the twelfth move did not end it");
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
}

void tst_E2eFullScreen::pressEndsAtOnce_data()
{
    QTest::addColumn<QStringList>("press");
    QTest::newRow("letter key") << QStringList{"key", "a"};
    QTest::newRow("space") << QStringList{"key", "space"};
    QTest::newRow("shift") << QStringList{"key", "Shift_L"};
    QTest::newRow("left button") << QStringList{"click", "1"};
    QTest::newRow("middle button") << QStringList{"click", "2"};
    QTest::newRow("right button") << QStringList{"click", "3"};
}

void tst_E2eFullScreen::pressEndsAtOnce()
{
    QFETCH(QStringList, press);
    ScreenSaverProcess saver;
    startShown(saver, {"/s"});
    QVERIFY(xdotool(press));
    QVERIFY2(saver.waitForExit(hangGuardMs()), "the press did not end it");
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
}

void tst_E2eFullScreen::wheelAndReleasesDoNotEnd()
{
    // Held down before the form appears, released while it is shown.
    QVERIFY(xdotool({"keydown", "Control_L"}));
    QVERIFY(xdotool({"mousedown", "1"}));
    ScreenSaverProcess saver;
    startShown(saver, {"/s"});
    QVERIFY(xdotool({"keyup", "Control_L"}));
    QVERIFY(xdotool({"mouseup", "1"}));
    for (const char *wheel : {"4", "5", "4", "5"})
        QVERIFY(xdotool({"click", wheel}));
    QVERIFY2(!saver.waitForExit(stayMs), "a wheel turn or a release ended it");

    QVERIFY(xdotool({"key", "Escape"}));
    QVERIFY(saver.waitForExit(hangGuardMs()));
    QCOMPARE(saver.exitCode(), 0);
}

void tst_E2eFullScreen::argumentSelectsMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("/S") << QStringList{"/S"} << true;
    QTest::newRow("/s extra") << QStringList{"/s", "extra"} << true;
    QTest::newRow("no argument") << QStringList{} << false;
    QTest::newRow("/c") << QStringList{"/c"} << false;
    QTest::newRow("/c:1234") << QStringList{"/c:1234"} << false;
    QTest::newRow("/s:1") << QStringList{"/s:1"} << false;
}

void tst_E2eFullScreen::argumentSelectsMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, fullScreen);
    ScreenSaverProcess saver;
    startShown(saver, arguments);
    const QRect window = shownWindow(saver);
    if (fullScreen) {
        QCOMPARE(window, x11.rootGeometry());
    } else {
        // The settings dialog: a window of its own, well inside the screen.
        QVERIFY(window.width() < x11.rootGeometry().width() / 2);
        QVERIFY(x11.rootGeometry().contains(window));
    }
    // Escape ends either mode; the dialog writes nothing then.
    QVERIFY(xdotool({"mousemove", "--sync", QString::number(window.center().x()),
                     QString::number(window.center().y())}));
    QVERIFY(xdotool({"key", "Escape"}));
    QVERIFY(saver.waitForExit(hangGuardMs()));
    QCOMPARE(saver.exitCode(), 0);
    QVERIFY(!QFile::exists(saver.settingsPath()));
}

QTEST_GUILESS_MAIN(tst_E2eFullScreen)
#include "tst_e2e_fullscreen.moc"

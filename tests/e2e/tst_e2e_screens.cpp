/*
 * Runs the saver full-screen with "/s" on a desktop of two screens and expects one viewable window
 * per screen, each with exactly that screen's geometry. It then clicks inside one of the two
 * windows through xdotool and expects the whole program to exit normally with code 0.
 */
#include "HangGuard.h"
#include "ScreenSaverProcess.h"
#include "X11Client.h"

#include <QtTest>

// Full-screen mode on a desktop of two screens: 640x480 with 800x600 to its right.
class tst_E2eScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneFormCoversEachScreen_data();
    void oneFormCoversEachScreen();

private:
    X11Client x11;
};

namespace {

// Listed left to right, the order the covered rectangles are sorted into before the comparison.
const QVector<QRect> screens{QRect(0, 0, 640, 480), QRect(640, 0, 800, 600)};

} // namespace

void tst_E2eScreens::initTestCase()
{
    QVERIFY(x11.isConnected());
}

void tst_E2eScreens::oneFormCoversEachScreen_data()
{
    QTest::addColumn<int>("closedScreen");
    QTest::newRow("close the first") << 0;
    QTest::newRow("close the second") << 1;
}

void tst_E2eScreens::oneFormCoversEachScreen()
{
    QFETCH(int, closedScreen);
    ScreenSaverProcess saver;
    QVERIFY(saver.isReady());
    saver.start({"/s"});
    QTRY_COMPARE_WITH_TIMEOUT(x11.viewableWindowsOf(saver.pid()).size(), 2, hangGuardMs());
    QVector<QRect> covered;
    for (const xcb_window_t window : x11.viewableWindowsOf(saver.pid()))
        covered.append(x11.geometry(window));
    // Sorting by left edge makes the comparison independent of the order in which the windows are
    // listed.
    std::sort(covered.begin(), covered.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    QCOMPARE(covered, screens);

    // QRect::center gives (319, 239) for the first screen and (1039, 299) for the second.
    const QPoint inside = screens.at(closedScreen).center();
    QCOMPARE(QProcess::execute("xdotool", {"mousemove", QString::number(inside.x()), QString::number(inside.y()),
                                           "click", "1"}),
             0);
    QVERIFY2(saver.waitForExit(hangGuardMs()), "closing one screen's form did not end the program");
    QCOMPARE(saver.exitStatus(), QProcess::NormalExit);
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_E2eScreens)
#include "tst_e2e_screens.moc"

/*
 * Tests the balloon widget's settings and animation through Field, which exposes QtBalloons'
 * protected frame step and canvas. The tests cover the balloon count read from and saved to the
 * INI file at SettingsFile::path(), the all-black frame drawn with no balloons, and the rebirth of
 * every balloon when the count or the size changes. init and cleanup delete the settings file
 * around each test, so each test starts with no file. Tests that need contents write them before
 * constructing a Field, because construction is where the count is picked up.
 */
#include "HangGuard.h"
#include "QtBalloon.h"
#include "QtBalloons.h"
#include "SettingsFile.h"

#include <QtTest>

namespace {

// Opens the frame step and the canvas to the test.
class Field : public QtBalloons
{
public:
    explicit Field(QWidget *parent = nullptr) : QtBalloons(parent) {}

    using QtBalloons::animate;
    // Returns the canvas pointer itself, so tests see later resizes of the same image and can
    // write into it.
    QImage *image() const { return canvas; }

    // Every balloon sits where a rebirth puts it: its sprite's top row just below the canvas.
    bool allJustBorn() const
    {
        for (int i = 0; i < balloonCount(); ++i) {
            const QtBalloon *b = balloon(i);
            // The comparison is exact: on a 480-high canvas with a 100-pixel sprite, a just-born
            // balloon must be at y = 530, so any frame that has moved it fails.
            if (b->position().y() != canvas->height() + b->spriteImage().height() / 2)
                return false;
        }
        return true;
    }
};

// Stops at the first pixel that is not opaque black in QRgb's ARGB layout.
bool allBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFF000000u)
                return false;
    return true;
}

} // namespace

class tst_BalloonField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void missingFileGivesDefaultAndCreatesNothing();
    void countFromFile_data();
    void countFromFile();
    void saveWritesGeneralSection();
    void savedZeroStaysZero();
    void saveKeepsOtherEntries();
    void fieldWithoutBalloonsDrawsBlackFrames();

    void setCountReplacesEveryBalloon_data();
    void setCountReplacesEveryBalloon();
    void resizeRebirthsEveryBalloon();
    void frameReachesReceiverWithCanvas();
    void emptyWidgetSurvivesFramesAndRecovers();
};

void tst_BalloonField::initTestCase()
{
    // QSignalSpy can only record drawEvent's QImage * argument once that type is registered.
    qRegisterMetaType<QImage *>();
}

void tst_BalloonField::init()
{
    // With the file gone, the constructor sees no settings unless the test writes some first.
    QFile::remove(SettingsFile::path());
}

void tst_BalloonField::cleanup()
{
    // Removes whatever saveSettings wrote, so no file outlives the test.
    QFile::remove(SettingsFile::path());
}

void tst_BalloonField::missingFileGivesDefaultAndCreatesNothing()
{
    Field field;
    // 25 is the count when no file exists, and constructing alone must not create the file.
    QCOMPARE(field.balloonCount(), 25);
    QVERIFY(!QFile::exists(SettingsFile::path()));
}

void tst_BalloonField::countFromFile_data()
{
    // Rows show that an empty file, a missing key, text or a negative value all give 0 rather than
    // the default 25, that 150 is kept as it stands, and that 2147483647 is clamped to
    // maximumBalloonCount.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("count");

    QTest::newRow("seven") << QByteArray("[General]\nBalloon=7\n") << 7;
    QTest::newRow("above the slider") << QByteArray("[General]\nBalloon=150\n") << 150;
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("no key") << QByteArray("[General]\nOther=3\n") << 0;
    QTest::newRow("not a number") << QByteArray("[General]\nBalloon=many\n") << 0;
    QTest::newRow("negative") << QByteArray("[General]\nBalloon=-5\n") << 0;
    QTest::newRow("too many to hold") << QByteArray("[General]\nBalloon=2147483647\n")
                                      << QtBalloons::maximumBalloonCount;
}

void tst_BalloonField::countFromFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, count);
    SettingsFile::write(contents);
    Field field;
    QCOMPARE(field.balloonCount(), count);
    // Loading must leave the file byte for byte as written, even when it held no usable count.
    QCOMPARE(SettingsFile::read(), contents);
}

void tst_BalloonField::saveWritesGeneralSection()
{
    {
        // The inner scope destroys the field before the file is read, so the comparison also
        // covers anything written at destruction.
        Field field;
        field.saveSettings();
    }
    QCOMPARE(SettingsFile::read(), QByteArray("[General]\nBalloon=25\n"));
    Field next;
    QCOMPARE(next.balloonCount(), 25);
}

void tst_BalloonField::savedZeroStaysZero()
{
    {
        Field field;
        field.setBalloonCount(0);
        field.saveSettings();
    }
    Field next;
    // A saved 0 must reload as 0, not fall back to the default of a missing file.
    QCOMPARE(next.balloonCount(), 0);
}

void tst_BalloonField::saveKeepsOtherEntries()
{
    // QSettings maps [General] keys to top-level names, so below "Balloon" and "Speed" resolve to
    // that section and "Display/Theme" to the other one.
    SettingsFile::write("[General]\nBalloon=3\nSpeed=fast\n\n[Display]\nTheme=dark\n");
    {
        Field field;
        field.setBalloonCount(42);
        field.saveSettings();
    }
    QSettings settings(SettingsFile::path(), QSettings::IniFormat);
    QCOMPARE(settings.value("Balloon").toInt(), 42);
    QCOMPARE(settings.value("Speed").toString(), QStringLiteral("fast"));
    QCOMPARE(settings.value("Display/Theme").toString(), QStringLiteral("dark"));
}

void tst_BalloonField::fieldWithoutBalloonsDrawsBlackFrames()
{
    SettingsFile::write("[General]\n");
    Field field;
    QCOMPARE(field.balloonCount(), 0);
    // The red fill means only a frame that repaints the whole canvas can pass allBlack.
    field.image()->fill(Qt::red);
    QSignalSpy frames(&field, &QtWidget::drawEvent);
    field.animate();
    QCOMPARE(frames.count(), 1);
    QVERIFY(allBlack(*field.image()));
}

void tst_BalloonField::setCountReplacesEveryBalloon_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("same count") << 4 << 4;
    QTest::newRow("grow") << 3 << 5;
    QTest::newRow("shrink") << 5 << 3;
    QTest::newRow("to none") << 5 << 0;
}

void tst_BalloonField::setCountReplacesEveryBalloon()
{
    QFETCH(int, before);
    QFETCH(int, after);
    Field field;
    field.setBalloonCount(before);
    // Five frames move the balloons off their birth row, and the next check proves it, so the
    // later allJustBorn result can only come from setBalloonCount.
    for (int i = 0; i < 5; ++i)
        field.animate();
    QVERIFY(!field.allJustBorn());

    field.setBalloonCount(after);
    QCOMPARE(field.balloonCount(), after);
    // For the "to none" row there are no balloons, so the loop has nothing to check and this
    // passes.
    QVERIFY(field.allJustBorn());
}

void tst_BalloonField::resizeRebirthsEveryBalloon()
{
    Field field;
    field.setBalloonCount(10);
    // Showing the widget makes the later resize arrive as an event, which is why the canvas size
    // is polled rather than read at once.
    field.show();
    for (int i = 0; i < 5; ++i)
        field.animate();
    QVERIFY(!field.allJustBorn());

    field.resize(1920, 1080);
    QTRY_COMPARE_WITH_TIMEOUT(field.image()->size(), QSize(1920, 1080), hangGuardMs());
    QVERIFY(field.allJustBorn());
    for (int i = 0; i < field.balloonCount(); ++i) {
        const int side = field.balloon(i)->spriteImage().height();
        // The test expects every sprite on a 1920x1080 canvas to be between 96 and 287 pixels
        // high, inclusive.
        QVERIFY(side >= 96 && side <= 287);
    }
}

void tst_BalloonField::frameReachesReceiverWithCanvas()
{
    Field field;
    field.show();
    // The pointer is kept so the slot can check that the signal passes this same canvas, not a
    // copy.
    QImage *const canvas = field.image();
    int frames = 0;
    bool drawnBeforeSignal = true;
    connect(&field, &QtWidget::drawEvent, this, [&](QImage *image) {
        ++frames;
        QCOMPARE(image, canvas);
        // The frame is complete when receivers see it: the black fill reached every corner.
        drawnBeforeSignal = drawnBeforeSignal && image->pixel(0, 0) == 0xFF000000u;
        // Marking the corner red means the next frame passes only if its fill turns that pixel
        // black again.
        image->setPixel(0, 0, 0xFFFF0000);
    });
    // Nothing calls animate here, so these frames come from the widget's own timer.
    QTRY_VERIFY_WITH_TIMEOUT(frames >= 3, hangGuardMs());
    QVERIFY(drawnBeforeSignal);
    QCOMPARE(canvas->format(), QImage::Format_ARGB32);
    QCOMPARE(canvas->size(), field.size());
}

void tst_BalloonField::emptyWidgetSurvivesFramesAndRecovers()
{
    QWidget parent;
    parent.resize(400, 400);
    Field field(&parent);
    parent.show();
    field.resize(0, 0);
    // Once the canvas is null, setting a count and drawing a frame must still not fail.
    QTRY_VERIFY_WITH_TIMEOUT(field.image()->isNull(), hangGuardMs());
    field.setBalloonCount(5);
    field.animate();

    field.resize(200, 150);
    QTRY_COMPARE_WITH_TIMEOUT(field.image()->size(), QSize(200, 150), hangGuardMs());
    // After the widget regains a size, every balloon is reborn and no sprite is under 10 pixels
    // high.
    QVERIFY(field.allJustBorn());
    for (int i = 0; i < field.balloonCount(); ++i)
        QVERIFY(field.balloon(i)->spriteImage().height() >= 10);
}

QTEST_MAIN(tst_BalloonField)
#include "tst_balloonfield.moc"

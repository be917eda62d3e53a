/*
 * Tests QtWidget's canvas and frame timer through CountingWidget, which replaces the frame step
 * with a counter and exposes the canvas pointer. The tests check the canvas's size and format at
 * construction, and that resizing keeps the same QImage object while stretching its pixels by
 * nearest neighbour. They also check that empty sizes leave a null canvas that recovers, that
 * frames tick while hidden and stop at destruction, and the window flags, cursor and mouse
 * tracking.
 */
#include "HangGuard.h"
#include "QtWidget.h"

#include <QtTest>

namespace {

// Counts its frame steps; the count outlives the widget so that late ticks would show.
class CountingWidget : public QtWidget
{
public:
    // The counter belongs to the test, so it can still be read after the widget is deleted.
    CountingWidget(QWidget *parent, int *frames) : QtWidget(parent), frames(frames) {}

    QImage *image() const { return canvas; }

protected:
    void animate() override { ++*frames; }

private:
    int *frames;
};

// Even columns are blue and odd ones red, so after a horizontal stretch each target column shows
// which source column it came from.
QImage stripes(const QSize &size)
{
    QImage image(size, QtWidget::canvasFormat);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x % 2 ? 0xFFFF0000 : 0xFF0000FF);
    return image;
}

} // namespace

class tst_CanvasWidget : public QObject
{
    Q_OBJECT

private slots:
    void canvasTakesInitialSize_data();
    void canvasTakesInitialSize();
    void resizeToSameSizeKeepsPixels();
    void resizeStretchesByNearestNeighbour();
    void emptySizeLeavesNullCanvasThatRecovers_data();
    void emptySizeLeavesNullCanvasThatRecovers();
    void ticksWhileHidden();
    void noFrameAfterDestruction();
    void windowHintsCursorAndTracking();
};

void tst_CanvasWidget::canvasTakesInitialSize_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<QSize>("size");
    QTest::newRow("window") << false << QSize(640, 480);
    QTest::newRow("child") << true << QSize(100, 30);
}

void tst_CanvasWidget::canvasTakesInitialSize()
{
    QFETCH(bool, withParent);
    QFETCH(QSize, size);
    QWidget parent;
    int frames = 0;
    CountingWidget widget(withParent ? &parent : nullptr, &frames);
    // Without any resize, the expected canvas is 640x480 for a window and 100x30 for a child.
    QCOMPARE(widget.image()->size(), size);
    QCOMPARE(widget.image()->format(), QImage::Format_ARGB32);
}

void tst_CanvasWidget::resizeToSameSizeKeepsPixels()
{
    int frames = 0;
    CountingWidget widget(nullptr, &frames);
    const QSize size = widget.size();
    *widget.image() = stripes(size);
    // Old and new sizes are equal, and the stripes must survive untouched, so a same-size resize
    // neither clears nor rescales the canvas.
    QResizeEvent event(size, size);
    QApplication::sendEvent(&widget, &event);
    QCOMPARE(*widget.image(), stripes(size));
}

void tst_CanvasWidget::resizeStretchesByNearestNeighbour()
{
    int frames = 0;
    CountingWidget widget(nullptr, &frames);
    QImage *const canvas = widget.image();
    *canvas = stripes(QSize(640, 480));
    widget.show();
    // 640 to 1920 columns is a factor of 3: x = 5 maps to source column 1, red, and x = 1917 maps
    // to column 639, red.
    widget.resize(1920, 1080);
    QTRY_COMPARE_WITH_TIMEOUT(canvas->size(), QSize(1920, 1080), hangGuardMs());

    // The widget keeps the same QImage object and resizes it in place.
    QCOMPARE(widget.image(), canvas);
    QCOMPARE(canvas->format(), QImage::Format_ARGB32);
    // Three target columns to each source column, rows stretched independently.
    for (int x : {0, 2, 3, 5, 1917, 1919})
        QCOMPARE(canvas->pixel(x, 1079), (x / 3) % 2 ? 0xFFFF0000u : 0xFF0000FFu);
}

void tst_CanvasWidget::emptySizeLeavesNullCanvasThatRecovers_data()
{
    QTest::addColumn<QSize>("emptySize");
    QTest::newRow("0x0") << QSize(0, 0);
    QTest::newRow("0x500") << QSize(0, 500);
    QTest::newRow("500x0") << QSize(500, 0);
}

void tst_CanvasWidget::emptySizeLeavesNullCanvasThatRecovers()
{
    QFETCH(QSize, emptySize);
    QWidget parent;
    parent.resize(800, 800);
    int frames = 0;
    CountingWidget widget(&parent, &frames);
    parent.show();
    QImage *const canvas = widget.image();

    widget.resize(emptySize);
    // The held pointer stays valid while the canvas is null, and repaint on a null canvas must not
    // fail.
    QTRY_VERIFY_WITH_TIMEOUT(canvas->isNull(), hangGuardMs());
    widget.repaint();

    widget.resize(300, 200);
    QTRY_COMPARE_WITH_TIMEOUT(canvas->size(), QSize(300, 200), hangGuardMs());
    QCOMPARE(widget.image(), canvas);
    QCOMPARE(canvas->format(), QImage::Format_ARGB32);
}

void tst_CanvasWidget::ticksWhileHidden()
{
    int frames = 0;
    CountingWidget widget(nullptr, &frames);
    QVERIFY(widget.isHidden());
    // No show is needed, so frames run from construction onward.
    QTRY_VERIFY_WITH_TIMEOUT(frames >= 3, hangGuardMs());
}

void tst_CanvasWidget::noFrameAfterDestruction()
{
    int frames = 0;
    auto *widget = new CountingWidget(nullptr, &frames);
    QTRY_VERIFY_WITH_TIMEOUT(frames >= 1, hangGuardMs());
    // Let a few timeouts fall due, then destroy before they are delivered.
    QThread::msleep(3 * QtWidget::framePeriodMs);
    delete widget;
    const int framesAtDestruction = frames;
    QTest::qWait(4 * QtWidget::framePeriodMs);
    QCOMPARE(frames, framesAtDestruction);
}

void tst_CanvasWidget::windowHintsCursorAndTracking()
{
    int frames = 0;
    CountingWidget widget(nullptr, &frames);
    QVERIFY(widget.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(widget.cursor().shape(), Qt::BlankCursor);
    QVERIFY(widget.hasMouseTracking());
}

QTEST_MAIN(tst_CanvasWidget)
#include "tst_canvaswidget.moc"

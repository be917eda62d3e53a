#include "QtBalloon.h"
#include "QtBalloons.h"

#include <QtTest>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

using Positions = std::vector<QPoint>;
Q_DECLARE_METATYPE(Positions)

namespace {

// Every grey level, with transparent pixels strewn between the opaque ones, so that the
// blend is checked on every value a sprite can hold.
QImage greyRamp()
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int grey = (y * picture.width() + x) & 0xFF;
            const bool hole = (x + 2 * y) % 7 == 0;
            picture.setPixel(x, y, hole ? 0x00000000u : qRgba(grey, grey, grey, 255));
        }
    }
    return picture;
}

QImage blackImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

// Largest difference of any channel, alpha included.
int largestChannelStep(const QImage &a, const QImage &b)
{
    int step = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (const int shift : {0, 8, 16, 24}) {
                const int channelA = (rowA[x] >> shift) & 0xFF;
                const int channelB = (rowB[x] >> shift) & 0xFF;
                step = qMax(step, qAbs(channelA - channelB));
            }
        }
    }
    return step;
}

bool isOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

// A field whose frame step and canvas the test can reach.
class Field : public QtBalloons
{
public:
    explicit Field(const QSize &size) : QtBalloons(nullptr)
    {
        resize(size);
        // A hidden widget receives its pending resize event before it is first painted.
        grab();
    }

    using QtBalloons::animate;

    QImage *frame() const { return canvas; }

    QImage shown()
    {
        QImage window(size(), QImage::Format_ARGB32);
        window.fill(Qt::red);
        render(&window);
        return window;
    }
};

} // namespace

class tst_FastPaint : public QObject
{
    Q_OBJECT

private slots:
    void drawMatchesPlainDraw_data();
    void drawMatchesPlainDraw();
    void paintShowsTheCanvas_data();
    void paintShowsTheCanvas();
    void drawEventSeesTheOneCanvas();
};

void tst_FastPaint::drawMatchesPlainDraw_data()
{
    QTest::addColumn<Positions>("positions");
    QTest::newRow("inside") << Positions{{200, 150}};
    QTest::newRow("across every edge")
        << Positions{{0, 0}, {399, 0}, {0, 299}, {399, 299}, {200, -5}, {-5, 150}};
    QTest::newRow("wholly outside") << Positions{{-200, 150}, {200, 500}};
    QTest::newRow("overlapping") << Positions{{150, 150}, {160, 155}, {170, 160}, {165, 150}};
}

// The balloons draw through premultiplied views; a plain painter on the canvas is the
// reference, and Qt's two paths may round one step apart.
void tst_FastPaint::drawMatchesPlainDraw()
{
    QFETCH(Positions, positions);
    const QSize canvasSize(400, 300);
    QImage picture = greyRamp();
    QImage canvas = blackImage(canvasSize);
    QImage reference = blackImage(canvasSize);
    const QImage *const canvasObject = &canvas;
    // Someone holding the frame: the draws must give the canvas storage of its own.
    const QImage kept = canvas;

    std::vector<std::unique_ptr<QtBalloon>> balloons;
    QPainter plain(&reference);
    plain.setOpacity(QtBalloon::opacity);
    for (const QPoint &position : positions) {
        balloons.push_back(std::make_unique<QtBalloon>(&canvas, &picture));
        QtBalloon &balloon = *balloons.back();
        balloon.reset();
        balloon.draw(position.x(), position.y());
        const QImage &sprite = balloon.spriteImage();
        plain.drawImage(QPointF(position.x() - sprite.width() / 2,
                                position.y() - sprite.height() / 2),
                        sprite);
    }
    plain.end();

    QCOMPARE(&canvas, canvasObject);
    QCOMPARE(canvas.format(), QImage::Format_ARGB32);
    QCOMPARE(canvas.size(), canvasSize);
    QVERIFY(isOpaque(canvas));
    QVERIFY(largestChannelStep(canvas, reference) <= 1);
    QCOMPARE(kept, blackImage(canvasSize));
}

void tst_FastPaint::paintShowsTheCanvas_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("resizedTo");
    QTest::newRow("as built") << QSize(320, 200) << QSize(320, 200);
    QTest::newRow("grown, odd sides") << QSize(320, 200) << QSize(641, 377);
    QTest::newRow("shrunk") << QSize(320, 200) << QSize(97, 61);
}

// The window shows the canvas pixel for pixel, also after a resize has given the canvas
// new storage.
void tst_FastPaint::paintShowsTheCanvas()
{
    QFETCH(QSize, size);
    QFETCH(QSize, resizedTo);
    Field field(size);
    field.setBalloonCount(30);
    for (int frame = 0; frame < 40; ++frame)
        field.animate();
    field.resize(resizedTo);
    field.grab();
    for (int frame = 0; frame < 40; ++frame)
        field.animate();

    const QImage canvas = *field.frame();
    QCOMPARE(canvas.size(), resizedTo);
    QVERIFY(isOpaque(canvas));
    QCOMPARE(field.shown(), canvas);
}

void tst_FastPaint::drawEventSeesTheOneCanvas()
{
    Field field(QSize(300, 200));
    field.setBalloonCount(20);
    const QImage *const canvasObject = field.frame();
    std::vector<const QImage *> seen;
    connect(&field, &QtWidget::drawEvent, this, [&](QImage *_pImage) {
        QCOMPARE(_pImage->format(), QImage::Format_ARGB32);
        QCOMPARE(_pImage->size(), QSize(300, 200));
        seen.push_back(_pImage);
    });
    for (int frame = 0; frame < 30; ++frame)
        field.animate();
    QCOMPARE(seen.size(), size_t(30));
    for (const QImage *image : seen)
        QCOMPARE(image, canvasObject);
}

QTEST_MAIN(tst_FastPaint)
#include "tst_fastpaint.moc"

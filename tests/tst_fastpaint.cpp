/*
 * Checks balloon drawing against slower references. A balloon drawn onto a canvas must match a
 * plain painter's drawing of its sprite. A recoloured or reborn sprite must match nearest-pixel
 * sampling of the picture, shaded by the colour. A widget must show its canvas pixel for pixel.
 * The helpers build test pictures and references and compare images channel by channel, and Field
 * reaches the widget's frame step and canvas so a test can advance frames by calling animate
 * directly, without a running event loop.
 */
#include "QtBalloon.h"
#include "QtBalloons.h"

#include <QtTest>

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

using Positions = std::vector<QPoint>;
// Registered so that a list of centre points can be a column in QTest's data tables.
Q_DECLARE_METATYPE(Positions)

namespace {

// A grey ramp of any shape, its grey levels running along the rows and its holes
// strewn between them.
QImage greyRamp(const QSize &size)
{
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Grey counts along the pixels in row order and wraps every 256: in a 64-wide ramp,
            // pixel (3, 4) is 4 * 64 + 3 = 259, which wraps to grey 3.
            const int grey = (y * picture.width() + x) & 0xFF;
            // Holes fall on diagonals where x + 2y is a multiple of 7, such as (0, 0) and (1, 3).
            // They are fully transparent, so nearestShaded's alpha test sees them.
            const bool hole = (x + 2 * y) % 7 == 0;
            picture.setPixel(x, y, hole ? 0x00000000u : qRgba(grey, grey, grey, 255));
        }
    }
    return picture;
}

// Each sprite pixel straight from its nearest picture pixel, shaded by the grey level.
QImage nearestShaded(const QImage &picture, const QSize &spriteSize, const QRgb &color)
{
    QImage sprite(spriteSize, QImage::Format_ARGB32);
    for (int row = 0; row < sprite.height(); ++row) {
        for (int column = 0; column < sprite.width(); ++column) {
            // Integer division picks the lower source pixel, and the index never passes the last
            // picture column: a 64-wide picture on a 128-wide sprite maps column 5 to 5 * 64 / 128
            // = 2.
            const QRgb pixel = picture.pixel((column * picture.width()) / sprite.width(),
                                             (row * picture.height()) / sprite.height());
            // The lowest (blue) byte stands for the level; in the ramp all three channels are
            // equal. Each colour channel is scaled by it, so red 200 at grey 128 gives 200 * 128 /
            // 255 = 100.
            const uint grey = pixel & 0xFFu;
            const QRgb shaded = qRgb(qRed(color) * grey / 255u, qGreen(color) * grey / 255u,
                                     qBlue(color) * grey / 255u);
            // A pixel with any alpha becomes opaque and shaded; only fully transparent pixels stay
            // transparent black, so partial alpha is not kept.
            sprite.setPixel(column, row, qAlpha(pixel) != 0 ? shaded : 0x00000000u);
        }
    }
    return sprite;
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
        // Rows are read as 32-bit pixels, so both images need a 32-bit format, and b must be at
        // least as large as a, whose size drives the loops.
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The four shifts take blue, green, red and alpha out of each 0xAARRGGBB value.
            for (const int shift : {0, 8, 16, 24}) {
                const int channelA = (rowA[x] >> shift) & 0xFF;
                const int channelB = (rowB[x] >> shift) & 0xFF;
                step = qMax(step, qAbs(channelA - channelB));
            }
        }
    }
    return step;
}

// True when every pixel has alpha 255. Like largestChannelStep it reads 32-bit pixels, and an
// empty image counts as opaque.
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

    // Hands out the widget's canvas pointer itself, so a test can check which image object is
    // drawn to.
    QImage *frame() const { return canvas; }

    QImage shown()
    {
        QImage window(size(), QImage::Format_ARGB32);
        // The window starts red, so any pixel that render leaves unpainted differs from the canvas
        // and fails the comparison.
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
    void recolourSamplesNearestPixel_data();
    void recolourSamplesNearestPixel();
    void rebirthRecoloursEveryPixel_data();
    void rebirthRecoloursEveryPixel();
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
    QImage picture = greyRamp(QSize(64, 64));
    QImage canvas = blackImage(canvasSize);
    QImage reference = blackImage(canvasSize);
    const QImage *const canvasObject = &canvas;
    // Someone holding the frame: the draws must give the canvas storage of its own.
    const QImage kept = canvas;

    std::vector<std::unique_ptr<QtBalloon>> balloons;
    QPainter plain(&reference);
    // The reference painter uses the balloons' own opacity, so only the drawing path differs
    // between the two images.
    plain.setOpacity(QtBalloon::opacity);
    for (const QPoint &position : positions) {
        // Every balloon draws onto the one canvas and stays alive in the vector until the end, so
        // later balloons overlap earlier ones.
        balloons.push_back(std::make_unique<QtBalloon>(&canvas, &picture));
        QtBalloon &balloon = *balloons.back();
        // reset comes before draw, so the sprite exists both for drawing and for the reference to
        // read back.
        balloon.reset();
        balloon.draw(position.x(), position.y());
        const QImage &sprite = balloon.spriteImage();
        // The reference centres the sprite on the position, halving sizes by integer division: a
        // 65-wide sprite at x 200 starts at 200 - 32 = 168.
        plain.drawImage(QPointF(position.x() - sprite.width() / 2,
                                position.y() - sprite.height() / 2),
                        sprite);
    }
    plain.end();

    QCOMPARE(&canvas, canvasObject);
    QCOMPARE(canvas.format(), QImage::Format_ARGB32);
    QCOMPARE(canvas.size(), canvasSize);
    // Blending onto opaque black must leave every pixel opaque.
    QVERIFY(isOpaque(canvas));
    QVERIFY(largestChannelStep(canvas, reference) <= 1);
    // The copy still being black shows that the draws detached the canvas from the shared data
    // instead of writing through it.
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
    // Thirty balloons over 40 frames give the canvas content both before and after the resize.
    field.setBalloonCount(30);
    for (int frame = 0; frame < 40; ++frame)
        field.animate();
    field.resize(resizedTo);
    // grab delivers the pending resize, as in Field's constructor, so the canvas takes the new
    // size before the next frames.
    field.grab();
    for (int frame = 0; frame < 40; ++frame)
        field.animate();

    // Copied, so the comparison uses the canvas as it stood after the last frame.
    const QImage canvas = *field.frame();
    QCOMPARE(canvas.size(), resizedTo);
    QVERIFY(isOpaque(canvas));
    QCOMPARE(field.shown(), canvas);
}

void tst_FastPaint::drawEventSeesTheOneCanvas()
{
    Field field(QSize(300, 200));
    field.setBalloonCount(20);
    // Taken before any frame runs; every emitted pointer must equal it, so no frame draws to a
    // different image.
    const QImage *const canvasObject = field.frame();
    std::vector<const QImage *> seen;
    connect(&field, &QtWidget::drawEvent, this, [&](QImage *_pImage) {
        QCOMPARE(_pImage->format(), QImage::Format_ARGB32);
        QCOMPARE(_pImage->size(), QSize(300, 200));
        seen.push_back(_pImage);
    });
    for (int frame = 0; frame < 30; ++frame)
        field.animate();
    // Exactly one drawEvent for each animate call.
    QCOMPARE(seen.size(), size_t(30));
    for (const QImage *image : seen)
        QCOMPARE(image, canvasObject);
}

void tst_FastPaint::recolourSamplesNearestPixel_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("canvasWidth");
    QTest::addColumn<int>("bands");
    // Loaded from the program's Qt resources.
    const QImage embedded(QStringLiteral(":/Images/Aerolume.png"));
    QTest::newRow("embedded, large, 8 bands") << embedded << 3840 << 8;
    QTest::newRow("embedded, small, 1 band") << embedded << 400 << 1;
    QTest::newRow("ramp, stretched, 3 bands") << greyRamp(QSize(64, 64)) << 1920 << 3;
    QTest::newRow("tall ramp, 7 bands") << greyRamp(QSize(50, 100)) << 1000 << 7;
    // Sixteen bands over a sprite a few rows tall: the result must still equal a single
    // nearest-sampled image, whatever the band count.
    QTest::newRow("wide ramp, tiny sprite, more bands than rows")
        << greyRamp(QSize(300, 70)) << 40 << 16;
}

void tst_FastPaint::recolourSamplesNearestPixel()
{
    QFETCH(QImage, picture);
    QFETCH(int, canvasWidth);
    QFETCH(int, bands);
    const QRgb color = 0xFFC86432u;
    QImage canvas = blackImage(QSize(canvasWidth, 100));
    QtBalloon balloon(&canvas, &picture);
    balloon.reset();
    // The expected sprite is built at the sprite's own size, so the test fixes only sampling and
    // shading, not the size that reset chose.
    balloon.recolour(color, bands);
    const QImage &sprite = balloon.spriteImage();
    QCOMPARE(sprite, nearestShaded(picture, sprite.size(), color));
}

void tst_FastPaint::rebirthRecoloursEveryPixel_data()
{
    QTest::addColumn<int>("canvasWidth");
    QTest::newRow("growing") << 1920;
    QTest::newRow("shrinking") << 60;
}

// A balloon that has lived before is reborn at another size: its new sprite holds the
// picture in the newly drawn colour and nothing of its former life.
void tst_FastPaint::rebirthRecoloursEveryPixel()
{
    QFETCH(int, canvasWidth);
    QImage picture = greyRamp(QSize(64, 64));
    QImage canvas = blackImage(QSize(400, 100));
    QtBalloon balloon(&canvas, &picture);
    balloon.reset();
    // The balloon keeps a pointer to this canvas variable, so assigning an image of another width
    // makes the next reset size the sprite for that canvas.
    canvas = blackImage(QSize(canvasWidth, 100));

    const uint seed = 12345;
    // Seeding before reset and again before the reference lets the test replay reset's draws. It
    // drops the first value and reads the next three as blue, green and red, so it expects reset
    // to draw them in that order.
    qsrand(seed);
    balloon.reset();
    qsrand(seed);
    qrand();
    const int blue = qrand() & 0xFF;
    const int green = qrand() & 0xFF;
    const int red = qrand() & 0xFF;
    const QImage &sprite = balloon.spriteImage();
    QCOMPARE(sprite, nearestShaded(picture, sprite.size(), qRgb(red, green, blue)));
}

QTEST_MAIN(tst_FastPaint)
#include "tst_fastpaint.moc"

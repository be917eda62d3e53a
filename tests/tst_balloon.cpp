/*
 * Tests QtBalloon on plain images. A rebirth takes six numbers from qrand, in a set order, and
 * derives from them a sprite size, a tint, a column and a rise per step, all scaled to the canvas.
 * step moves a balloon up and rebirths it once its centre goes below minus half the sprite height.
 * draw blends the sprite over the canvas at 0.8, centred on a point, and recolour tints the
 * picture into the sprite in bands of rows. Many tests reseed qsrand with a seed found by seedFor,
 * so that a single rebirth gives a known size and speed.
 */
#include "QtBalloon.h"

#include <QtTest>

#include <array>

namespace {

// A square picture, opaque and white: every sprite pixel then shows the tint colour itself.
QImage whitePicture(const QSize &size = QSize(100, 100))
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(0xFFFFFFFF);
    return picture;
}

QImage blackCanvas(const QSize &size)
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    return canvas;
}

// The six numbers a rebirth draws, in the order it draws them.
struct Draws
{
    int size, blue, green, red, x, speed;
};

// Reseeds qrand itself, so callers reseed with the same seed before reset to get the draws it
// returned.
Draws drawsAfterSeed(uint seed)
{
    qsrand(seed);
    Draws d;
    d.size = qrand();
    d.blue = qrand();
    d.green = qrand();
    d.red = qrand();
    d.x = qrand();
    d.speed = qrand();
    return d;
}

// One twentieth of the canvas width, at least 2: 1920 gives 96, and 39 gives 2.
int baseSize(const QSize &canvas) { return qMax(canvas.width() / 20, 2); }
// One 150th of the canvas height, at least 1: 1080 gives 7, and 149 gives 1.
int baseSpeed(const QSize &canvas) { return qMax(canvas.height() / 150, 1); }

// A seed whose rebirth on `canvas` gives a sprite `height` rows high rising `speed` a step.
uint seedFor(const QSize &canvas, int height, int speed)
{
    const int b = baseSize(canvas);
    const int v = baseSpeed(canvas);
    // A side is b + size % (2b) and a speed v + speed % (2v), so they range over b to 3b - 1 and v
    // to 3v - 1; seeds are tried in turn until both match.
    for (uint seed = 1; seed < 10000000; ++seed) {
        const Draws d = drawsAfterSeed(seed);
        if (b + d.size % (2 * b) == height && v + d.speed % (2 * v) == speed)
            return seed;
    }
    // Ends the whole run when no seed up to ten million gives the requested balloon.
    qFatal("no seed gives that balloon");
}

} // namespace

class tst_Balloon : public QObject
{
    Q_OBJECT

private slots:
    void rebirthKeepsItsBounds_data();
    void rebirthKeepsItsBounds();
    void rebirthDrawsSixNumbersInOrder();
    void rebirthOnEmptyCanvasChangesNothing();
    void stepRebirthsOnlyAboveTheBound_data();
    void stepRebirthsOnlyAboveTheBound();
    void drawCentresTheSprite_data();
    void drawCentresTheSprite();

    void bands_data();
    void bands();
    void recolouringSamplesNearestPixel_data();
    void recolouringSamplesNearestPixel();
    void shade_data();
    void shade();
    void alphaDecidesOpacity();
    void threadedRecolouringEqualsSingleBand_data();
    void threadedRecolouringEqualsSingleBand();
    void realPictureGivesTransparentFirstColumn();
};

void tst_Balloon::rebirthKeepsItsBounds_data()
{
    QTest::addColumn<QSize>("canvasSize");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("minSide");
    QTest::addColumn<int>("maxSide");
    QTest::addColumn<int>("minSpeed");
    QTest::addColumn<int>("maxSpeed");

    // 1920 / 20 = 96 gives sides 96 to 96 + 191 = 287, and 1080 / 150 = 7 gives speeds 7 to 7 + 13
    // = 20.
    QTest::newRow("full HD") << QSize(1920, 1080) << QSize(100, 100) << 96 << 287 << 7 << 20;
    // 100 / 20 = 5 gives sides 5 to 14, and 30 / 150 = 0 is raised to 1, giving speeds 1 to 2.
    QTest::newRow("child widget") << QSize(100, 30) << QSize(100, 100) << 5 << 14 << 1 << 2;
    QTest::newRow("narrower than 60") << QSize(59, 400) << QSize(100, 100) << 2 << 5 << 2 << 5;
    QTest::newRow("narrower than 40") << QSize(39, 400) << QSize(100, 100) << 2 << 5 << 2 << 5;
    QTest::newRow("lower than 300") << QSize(800, 299) << QSize(100, 100) << 40 << 119 << 1 << 2;
    QTest::newRow("lower than 150") << QSize(800, 149) << QSize(100, 100) << 40 << 119 << 1 << 2;
    // Both floors apply here: sides 2 to 5 and speeds 1 to 2, even on a single pixel.
    QTest::newRow("one pixel") << QSize(1, 1) << QSize(100, 100) << 2 << 5 << 1 << 2;
    // The sprite keeps the picture's aspect: a side of 10 gives a width of 500 * 10 / 1000 = 5.
    QTest::newRow("tall picture") << QSize(100, 300) << QSize(500, 1000) << 5 << 14 << 2 << 5;
}

void tst_Balloon::rebirthKeepsItsBounds()
{
    QFETCH(QSize, canvasSize);
    QFETCH(QSize, pictureSize);
    QFETCH(int, minSide);
    QFETCH(int, maxSide);
    QFETCH(int, minSpeed);
    QFETCH(int, maxSpeed);

    QImage canvas = blackCanvas(canvasSize);
    QImage picture = whitePicture(pictureSize);
    QtBalloon balloon(&canvas, &picture);
    QSet<int> sides;
    for (int i = 0; i < 5000 && !(sides.contains(minSide) && sides.contains(maxSide)); ++i) {
        balloon.reset();
        const QImage &sprite = balloon.spriteImage();
        const int side = sprite.height();
        sides.insert(side);
        QVERIFY2(side >= minSide && side <= maxSide, qPrintable(QString::number(side)));
        QCOMPARE(sprite.width(), (pictureSize.width() * side) / pictureSize.height());
        QCOMPARE(sprite.format(), QImage::Format_ARGB32);
        QVERIFY(balloon.risePerStep() >= minSpeed && balloon.risePerStep() <= maxSpeed);
        QVERIFY(balloon.position().x() >= 0 && balloon.position().x() < canvasSize.width());
        // A reborn centre sits half a sprite below the bottom edge, so the balloon starts fully
        // out of sight.
        QCOMPARE(balloon.position().y(), canvasSize.height() + side / 2);
    }
    // Both ends of the range occur: the bounds are the real ones, not merely respected.
    QVERIFY(sides.contains(minSide));
    QVERIFY(sides.contains(maxSide));
}

void tst_Balloon::rebirthDrawsSixNumbersInOrder()
{
    const QSize canvasSize(1920, 1080);
    QImage canvas = blackCanvas(canvasSize);
    QImage picture = whitePicture();
    QtBalloon balloon(&canvas, &picture);

    for (uint seed : {1u, 42u, 86399999u}) {
        const Draws d = drawsAfterSeed(seed);
        qsrand(seed);
        balloon.reset();

        // With a base size of 96 the side is 96 + size % 192; only the low byte of each colour
        // draw counts, and the white picture shows the tint unchanged.
        const int side = 96 + d.size % 192;
        const QRgb colour = qRgb(d.red & 0xFF, d.green & 0xFF, d.blue & 0xFF);
        QCOMPARE(balloon.spriteImage().size(), QSize(side, side));
        QCOMPARE(balloon.spriteImage().pixel(side / 2, side / 2), colour);
        QCOMPARE(balloon.position(), QPoint(d.x % 1920, 1080 + side / 2));
        QCOMPARE(balloon.risePerStep(), 7 + d.speed % 14);
    }
}

void tst_Balloon::rebirthOnEmptyCanvasChangesNothing()
{
    QImage canvas;
    QImage picture = whitePicture();
    QtBalloon onEmptyCanvas(&canvas, &picture);
    onEmptyCanvas.reset();
    // With no canvas or no picture, reset leaves the sprite at 1 by 1.
    QCOMPARE(onEmptyCanvas.spriteImage().size(), QSize(1, 1));

    QImage realCanvas = blackCanvas(QSize(200, 200));
    QImage emptyPicture;
    QtBalloon withoutPicture(&realCanvas, &emptyPicture);
    withoutPicture.reset();
    QCOMPARE(withoutPicture.spriteImage().size(), QSize(1, 1));
}

void tst_Balloon::stepRebirthsOnlyAboveTheBound_data()
{
    QTest::addColumn<int>("spriteHeight");
    // Both heights put the bound at -50: the centre may reach it and is reborn only below it.
    QTest::newRow("even height") << 100;
    QTest::newRow("odd height") << 101;
}

void tst_Balloon::stepRebirthsOnlyAboveTheBound()
{
    QFETCH(int, spriteHeight);
    const QSize canvasSize(1000, 1000);
    QImage canvas = blackCanvas(canvasSize);
    QImage picture = whitePicture();
    QtBalloon balloon(&canvas, &picture);
    // A 1000-wide canvas has a base size of 50, so a side of 100 or 101 with a rise of 10 starts
    // the centre at 1000 + 50 = 1050.
    qsrand(seedFor(canvasSize, spriteHeight, 10));
    balloon.reset();
    QCOMPARE(balloon.position().y(), 1050);

    // 109 steps of 10 take the centre from 1050 to -40, and the next step reaches -50, the bound,
    // without a rebirth.
    for (int i = 0; i < 109; ++i)
        balloon.step();
    QCOMPARE(balloon.position().y(), -40);
    balloon.step();
    QCOMPARE(balloon.position().y(), -50);
    QCOMPARE(balloon.spriteImage().height(), spriteHeight);

    const int column = balloon.position().x();
    canvas.fill(Qt::black);
    // This step draws at -50, then moves past the bound and rebirths, so the sprite read next is a
    // new one.
    balloon.step();
    const int newHeight = balloon.spriteImage().height();
    QCOMPARE(balloon.position().y(), 1000 + newHeight / 2);
    // Drawn at -50 before the rebirth: only the odd sprite's last row reaches row 0.
    const bool rowZeroTouched = canvas.pixel(column, 0) != qRgb(0, 0, 0);
    // With its top at -50 - 101 / 2 = -100, the 101-row sprite covers rows -100 to 0, while the
    // 100-row sprite ends at row -1.
    QCOMPARE(rowZeroTouched, spriteHeight == 101);
}

void tst_Balloon::drawCentresTheSprite_data()
{
    QTest::addColumn<QSize>("canvasSize");
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QPoint>("topLeft");

    // The top-left is the centre minus side / 2: 0 - 2 = -2, 10 - 48 = -38 and 1128 - 48 = 1080,
    // and the part off the canvas is clipped.
    QTest::newRow("5x5 at the origin") << QSize(50, 50) << 5 << QPoint(0, 0) << QPoint(-2, -2);
    QTest::newRow("96x96 below the fold") << QSize(1920, 1200) << 96 << QPoint(10, 1128)
                                          << QPoint(-38, 1080);
}

void tst_Balloon::drawCentresTheSprite()
{
    QFETCH(QSize, canvasSize);
    QFETCH(int, side);
    QFETCH(QPoint, centre);
    QFETCH(QPoint, topLeft);

    QImage canvas = blackCanvas(canvasSize);
    QImage picture = whitePicture();
    QtBalloon balloon(&canvas, &picture);
    qsrand(seedFor(canvasSize, side, baseSpeed(canvasSize)));
    balloon.reset();
    QCOMPARE(balloon.spriteImage().height(), side);
    const QRgb colour = balloon.spriteImage().pixel(0, 0);

    canvas.fill(Qt::black);
    balloon.draw(centre.x(), centre.y());

    // Only the part of the sprite square inside the canvas may change; every other pixel must stay
    // black.
    const QRect drawn = QRect(topLeft, QSize(side, side)) & canvas.rect();
    QVERIFY(!drawn.isEmpty());
    for (int y = 0; y < canvasSize.height(); ++y) {
        for (int x = 0; x < canvasSize.width(); ++x) {
            const QRgb pixel = canvas.pixel(x, y);
            if (!drawn.contains(x, y)) {
                QCOMPARE(pixel, qRgb(0, 0, 0));
                continue;
            }
            // 0.8 of the colour over black.
            QVERIFY(qAbs(qRed(pixel) - qRed(colour) * 4 / 5) <= 1);
            QVERIFY(qAbs(qGreen(pixel) - qGreen(colour) * 4 / 5) <= 1);
            QVERIFY(qAbs(qBlue(pixel) - qBlue(colour) * 4 / 5) <= 1);
        }
    }
}

void tst_Balloon::bands_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bandCount");
    QTest::addColumn<QVector<int>>("starts");

    // Band b starts at height * b / bandCount: 7 * 1 / 3 = 2 and 7 * 2 / 3 = 4, and the entry
    // after the last band is the height itself.
    QTest::newRow("7 rows, 3 bands") << 7 << 3 << QVector<int>{0, 2, 4, 7};
    // With more bands than rows, some bands are empty: 2 * 3 / 8 = 0, while 2 * 4 / 8 = 1.
    QTest::newRow("2 rows, 8 bands") << 2 << 8 << QVector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2};
    QTest::newRow("one band") << 287 << 1 << QVector<int>{0, 287};
}

void tst_Balloon::bands()
{
    QFETCH(int, height);
    QFETCH(int, bandCount);
    QFETCH(QVector<int>, starts);
    for (int band = 0; band <= bandCount; ++band)
        QCOMPARE(QtBalloon::bandStart(height, band, bandCount), starts.at(band));
}

void tst_Balloon::recolouringSamplesNearestPixel_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("pictureSpot");
    QTest::addColumn<QPoint>("spriteSpot");

    // Sprite pixel (x, y) samples picture pixel (x * 1000 / side, y * 1000 / side): 1000 / 3 = 333
    // and 2000 / 3 = 666.
    QTest::newRow("3x3, middle of the grid") << 3 << QPoint(333, 666) << QPoint(1, 2);
    QTest::newRow("3x3, first row and column") << 3 << QPoint(0, 0) << QPoint(0, 0);
    // 30 * 1000 / 60 = 500 and 1000 / 60 = 16; row 59 gives 59000 / 60 = 983.
    QTest::newRow("60 rows, row 1") << 60 << QPoint(500, 16) << QPoint(30, 1);
    QTest::newRow("60 rows, last row") << 60 << QPoint(500, 983) << QPoint(30, 59);
}

// Only one picture pixel is opaque: exactly the sprite pixel that samples it may be.
void tst_Balloon::recolouringSamplesNearestPixel()
{
    QFETCH(int, side);
    QFETCH(QPoint, pictureSpot);
    QFETCH(QPoint, spriteSpot);

    QImage picture(1000, 1000, QImage::Format_ARGB32);
    picture.fill(0x00000000);
    picture.setPixel(pictureSpot, 0xFF808080);
    // A width of 20 times the side makes the base size equal to the side, so seedFor can find a
    // seed for exactly that side.
    const QSize canvasSize(side * 20, 600);
    QImage canvas = blackCanvas(canvasSize);
    QtBalloon balloon(&canvas, &picture);
    qsrand(seedFor(canvasSize, side, baseSpeed(canvasSize)));
    balloon.reset();
    // A white tint keeps grey 128 at 0x80, so the sampled pixel reads back as it was, while
    // transparent picture pixels stay fully transparent.
    balloon.recolour(0xFFFFFFFF, 2);

    const QImage &sprite = balloon.spriteImage();
    QCOMPARE(sprite.size(), QSize(side, side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb expected = QPoint(x, y) == spriteSpot ? 0xFF808080 : 0x00000000;
            QCOMPARE(sprite.pixel(x, y), expected);
        }
    }
}

void tst_Balloon::shade_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QRgb>("expected");

    const QRgb colour = 0xFFC86432;
    // The rows expect each tint channel scaled by the pixel's blue over 255 and truncated, for
    // example 0xC8 * 128 / 255 = 100 = 0x64, with alpha set to 0xFF.
    QTest::newRow("grey 128") << QRgb(0xFF808080) << colour << QRgb(0xFF643219);
    QTest::newRow("grey 255") << QRgb(0xFFFFFFFF) << colour << QRgb(0xFFC86432);
    QTest::newRow("grey 0") << QRgb(0xFF000000) << colour << QRgb(0xFF000000);
    // The pixel's red and green play no part; only its blue of 0x80 counts.
    QTest::newRow("only blue counts") << QRgb(0xFF00FF80) << colour << QRgb(0xFF643219);
    QTest::newRow("colour alpha ignored") << QRgb(0xFF808080) << QRgb(0x00C86432) << QRgb(0xFF643219);
    // 0xFE * 1 / 255 truncates to 0, while 0xFF * 1 / 255 gives 1.
    QTest::newRow("truncates") << QRgb(0xFF010101) << QRgb(0xFFFFFFFE) << QRgb(0xFF010100);
}

void tst_Balloon::shade()
{
    QFETCH(QRgb, pixel);
    QFETCH(QRgb, color);
    QFETCH(QRgb, expected);
    QCOMPARE(QtBalloon::shade(pixel, color), expected);
}

void tst_Balloon::alphaDecidesOpacity()
{
    // Left half barely opaque, right half transparent but coloured.
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0x01808080);
    picture.setPixel(0, 1, 0x01808080);
    picture.setPixel(1, 0, 0x00FFFFFF);
    picture.setPixel(1, 1, 0x00FFFFFF);
    // A width of 40 gives the base size floor of 2, and the square picture makes the sprite as
    // wide as it is high.
    QImage canvas = blackCanvas(QSize(40, 300));
    QtBalloon balloon(&canvas, &picture);
    balloon.reset();
    balloon.recolour(0xFFC86432, 1);

    const QImage &sprite = balloon.spriteImage();
    for (int y = 0; y < sprite.height(); ++y) {
        for (int x = 0; x < sprite.width(); ++x) {
            // Even an alpha of 1 shades to full opacity, while an alpha of 0 gives a transparent
            // sprite pixel whatever its colour.
            const QRgb expected = 2 * x < sprite.width() ? 0xFF643219 : 0x00000000;
            QCOMPARE(sprite.pixel(x, y), expected);
        }
    }
}

void tst_Balloon::threadedRecolouringEqualsSingleBand_data()
{
    QTest::addColumn<int>("bandCount");
    QTest::newRow("ideal threads") << QThread::idealThreadCount();
    QTest::newRow("8 bands") << 8;
    QTest::newRow("more bands than rows") << 400;
    // Zero and negative band counts must give the same sprite as one band.
    QTest::newRow("no bands") << 0;
    QTest::newRow("negative count") << -3;
}

void tst_Balloon::threadedRecolouringEqualsSingleBand()
{
    QFETCH(int, bandCount);
    QImage picture(QStringLiteral(":/Images/Aerolume.png"));
    QVERIFY(!picture.isNull());
    const QSize canvasSize(1920, 1080);
    QImage canvas = blackCanvas(canvasSize);
    QtBalloon balloon(&canvas, &picture);
    // The largest full-HD side, 287, gives the most rows to split into bands.
    qsrand(seedFor(canvasSize, 287, 7));
    balloon.reset();

    const QRgb colour = 0xFF3080E0;
    balloon.recolour(colour, 1);
    const QImage single = balloon.spriteImage().copy();
    // Tinting black in between overwrites the sprite, so the final comparison cannot pass on
    // pixels left from the first tint.
    balloon.recolour(0xFF000000, 1);
    balloon.recolour(colour, bandCount);
    QCOMPARE(balloon.spriteImage(), single);
}

void tst_Balloon::realPictureGivesTransparentFirstColumn()
{
    QImage picture(QStringLiteral(":/Images/Aerolume.png"));
    QImage canvas = blackCanvas(QSize(1920, 1080));
    QtBalloon balloon(&canvas, &picture);
    // Twenty rebirths cover a spread of sizes, and for each one column 0 must be fully
    // transparent.
    for (int i = 0; i < 20; ++i) {
        balloon.reset();
        const QImage &sprite = balloon.spriteImage();
        for (int y = 0; y < sprite.height(); ++y)
            QCOMPARE(sprite.pixel(0, y), 0x00000000u);
    }
}

QTEST_GUILESS_MAIN(tst_Balloon)
#include "tst_balloon.moc"

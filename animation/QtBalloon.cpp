#include "QtBalloon.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QTime>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace {

// A sprite's height lies in [base, 3 * base) and its speed in [base, 3 * base).
constexpr int sizeDivisor = 20;
constexpr int minimumBaseSize = 2;
constexpr int speedDivisor = 150;
constexpr int minimumBaseSpeed = 1;

constexpr QRgb opaque = 0xFF000000u;
constexpr QRgb transparent = 0x00000000u;

int randomBelow(const int &bound)
{
    return qrand() % bound;
}

// Writes through to `image`'s own pixels, detaching them first as a painter on it would.
QImage premultipliedView(QImage &image)
{
    return QImage(image.bits(), image.width(), image.height(), image.bytesPerLine(),
                  QImage::Format_ARGB32_Premultiplied);
}

// Reads `image`'s pixels in place; neither view nor image can write them.
QImage premultipliedView(const QImage &image)
{
    return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                  QImage::Format_ARGB32_Premultiplied);
}

// qrand() is never negative, so its low byte is the draw modulo 256.
QRgb randomChannel()
{
    return static_cast<QRgb>(qrand()) & 0xFFu;
}

} // namespace

QtBalloon::QtBalloon(QImage *canvas, QImage *source)
    : canvas(canvas), source(source), sprite(new QImage(1, 1, QImage::Format_ARGB32))
{
    qsrand(static_cast<uint>(QTime::currentTime().msecsSinceStartOfDay()));
}

QtBalloon::~QtBalloon()
{
    delete sprite;
}

void QtBalloon::reset()
{
    const int canvasWidth = canvas->width();
    const int canvasHeight = canvas->height();
    // An empty canvas has no room for a balloon, and an empty picture nothing to draw;
    // the balloon waits for the next rebirth rather than divide by zero.
    if (canvasWidth < 1 || source->height() < 1)
        return;

    const int baseSize = qMax(canvasWidth / sizeDivisor, minimumBaseSize);
    const int height = baseSize + randomBelow(2 * baseSize);
    const int width = (source->width() * height) / source->height();
    // The recolouring writes every pixel, so only the size and format count; stretching the
    // old pixels into place first would cost more than the recolouring itself.
    *sprite = QImage(width, height, QImage::Format_ARGB32);
    tint();

    x = randomBelow(canvasWidth);
    y = canvasHeight + height / 2;
    const int baseSpeed = qMax(canvasHeight / speedDivisor, minimumBaseSpeed);
    speed = baseSpeed + randomBelow(2 * baseSpeed);
}

void QtBalloon::step()
{
    draw(x, y);
    y -= speed;
    if (y < -(sprite->height() / 2))
        reset();
}

void QtBalloon::draw(const int &x, const int &y)
{
    // The canvas is opaque and every sprite pixel is opaque or 0x00000000: values that read
    // the same premultiplied, so views in that format paint the same frame through Qt's fast
    // blend. The views live only for this draw, as the canvas's storage changes on a resize.
    QImage target = premultipliedView(*canvas);
    QPainter painter(&target);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(x - sprite->width() / 2, y - sprite->height() / 2),
                      premultipliedView(std::as_const(*sprite)));
}
QtBalloon::QtBalloonRunnable::QtBalloonRunnable(QtBalloon *balloon, const int &rowBegin,
                                                const int &rowEnd, const QRgb &color)
    : balloon(balloon), rowBegin(rowBegin), rowEnd(rowEnd), color(color)
{
    setAutoDelete(false);
}

QtBalloon::QtBalloonRunnable::~QtBalloonRunnable() = default;

void QtBalloon::QtBalloonRunnable::run()
{
    balloon->tintRows(rowBegin, rowEnd, color);
}

void QtBalloon::tint()
{
    const QRgb blue = randomChannel();
    const QRgb green = randomChannel();
    const QRgb red = randomChannel();
    recolour(opaque | red << 16 | green << 8 | blue, QThread::idealThreadCount());
}

int QtBalloon::bandStart(const int &height, const int &band, const int &bandCount)
{
    return (height * band) / bandCount;
}

void QtBalloon::recolour(const QRgb &color, const int &bandCount)
{
    // Qt reports a count it cannot determine as 1; anything below that still gets one band,
    // so that no sprite keeps the stale pixels of its rescaling.
    const int bands = qMax(bandCount, 1);
    QThreadPool *pool = new QThreadPool;
    // Detach once here: the workers write through the sprite's const row addresses.
    sprite->bits();
    const int height = sprite->height();
    std::vector<QtBalloonRunnable *> tasks;
    tasks.reserve(static_cast<size_t>(bands));
    for (int band = 0; band < bands; ++band) {
        tasks.push_back(new QtBalloonRunnable(this, bandStart(height, band, bands),
                                              bandStart(height, band + 1, bands), color));
        pool->start(tasks.back(), 0);
    }
    pool->waitForDone(-1);
    for (QtBalloonRunnable *task : tasks)
        delete task;
    delete pool;
}

void QtBalloon::tintRows(const int &rowBegin, const int &rowEnd, const QRgb &color)
{
    const QImage &picture = *source;
    const QImage &target = *sprite;
    const int spriteHeight = target.height();
    const int spriteWidth = target.width();
    const int pictureHeight = picture.height();
    const int pictureWidth = picture.width();
    if (rowBegin >= rowEnd)
        return;
    // Every row samples the same picture columns: one division per column, not per pixel.
    std::vector<int> pictureColumns(static_cast<size_t>(spriteWidth));
    for (int column = 0; column < spriteWidth; ++column)
        pictureColumns[static_cast<size_t>(column)] = (column * pictureWidth) / spriteWidth;
    for (int row = rowBegin; row < rowEnd; ++row) {
        const auto *from = reinterpret_cast<const QRgb *>(
            picture.constScanLine((row * pictureHeight) / spriteHeight));
        auto *to = reinterpret_cast<QRgb *>(const_cast<uchar *>(target.constScanLine(row)));
        for (int column = 0; column < spriteWidth; ++column) {
            const QRgb pixel = from[pictureColumns[static_cast<size_t>(column)]];
            to[column] = qAlpha(pixel) != 0 ? shade(pixel, color) : transparent;
        }
    }
}

QRgb QtBalloon::shade(const QRgb &pixel, const QRgb &color)
{
    const QRgb grey = pixel & 0xFFu;
    const QRgb red = (static_cast<QRgb>(qRed(color)) * grey) / 255u;
    const QRgb green = (static_cast<QRgb>(qGreen(color)) * grey) / 255u;
    const QRgb blue = (static_cast<QRgb>(qBlue(color)) * grey) / 255u;
    return opaque | red << 16 | green << 8 | blue;
}

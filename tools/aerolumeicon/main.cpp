// Draws the program's 32x32 icon, a few dim balloons over black, and writes it as an
// .ico file holding one uncompressed 32-bit image, the form the executable's icon
// resource is built from. Usage: aerolumeicon OUTPUT.ico

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <cstdio>

namespace {

constexpr int iconSize = 32;
constexpr int bitsPerPixel = 32;
constexpr int bitmapInfoHeaderSize = 40;
constexpr int iconDirSize = 6;
constexpr int iconDirEntrySize = 16;
constexpr int colourBytes = iconSize * iconSize * 4;
// One bit per pixel, rows padded to 32 bits: all zero, the alpha channel decides.
constexpr int andMaskBytes = iconSize * iconSize / 8;
constexpr int imageBytes = bitmapInfoHeaderSize + colourBytes + andMaskBytes;

struct Balloon
{
    int x; // top-left of the body
    int y;
    int width;
    int height;
    QRgb colour; // dim: no channel above 182
};

// Fixed, so that every run writes the same bytes.
const Balloon balloons[] = {
    {2, 2, 5, 6, qRgb(150, 30, 40)},
    {11, 1, 5, 5, qRgb(40, 140, 60)},
    {20, 3, 5, 6, qRgb(50, 70, 160)},
    {26, 13, 4, 5, qRgb(160, 140, 30)},
    {5, 13, 6, 6, qRgb(130, 40, 150)},
    {15, 10, 5, 6, qRgb(30, 140, 150)},
    {21, 19, 5, 6, qRgb(170, 90, 20)},
    {1, 23, 4, 5, qRgb(90, 150, 40)},
    {12, 21, 5, 7, qRgb(150, 50, 110)},
};

// The lighter spot stays dim as well.
constexpr int brightestChannel = 182;

QColor highlight(const QColor &body)
{
    const QColor lighter = body.lighter(115);
    return QColor(qMin(lighter.red(), brightestChannel), qMin(lighter.green(), brightestChannel),
                  qMin(lighter.blue(), brightestChannel));
}

void drawBalloon(QPainter &painter, const Balloon &balloon)
{
    const QColor body = QColor::fromRgb(balloon.colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(QRectF(balloon.x, balloon.y, balloon.width, balloon.height));

    // A lighter spot up and left, the way light falls on the big balloons.
    painter.setBrush(highlight(body));
    painter.drawEllipse(QRectF(balloon.x + 1, balloon.y + 1, 2, 2));

    const qreal knotX = balloon.x + balloon.width / 2.0;
    const qreal knotY = balloon.y + balloon.height;
    painter.setPen(QPen(body.darker(170), 0.8));
    painter.drawLine(QPointF(knotX, knotY), QPointF(knotX, knotY + 2));
}

QImage drawIcon()
{
    QImage image(iconSize, iconSize, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Balloon &balloon : balloons)
        drawBalloon(painter, balloon);
    return image;
}

QByteArray icoFile(const QImage &image)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);

    // ICONDIR with one ICONDIRENTRY; 0 colours means "more than 256".
    out << quint16(0) << quint16(1) << quint16(1);
    out << quint8(iconSize) << quint8(iconSize) << quint8(0) << quint8(0);
    out << quint16(1) << quint16(bitsPerPixel);
    out << quint32(imageBytes) << quint32(iconDirSize + iconDirEntrySize);

    // BITMAPINFOHEADER: the height counts the colour image and the AND mask.
    out << quint32(bitmapInfoHeaderSize) << qint32(iconSize) << qint32(2 * iconSize);
    out << quint16(1) << quint16(bitsPerPixel);
    out << quint32(0) /* BI_RGB */ << quint32(0) << qint32(0) << qint32(0)
        << quint32(0) << quint32(0);

    for (int y = iconSize - 1; y >= 0; --y) {
        for (int x = 0; x < iconSize; ++x) {
            const QRgb pixel = image.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel))
                << quint8(qAlpha(pixel));
        }
    }
    for (int i = 0; i < andMaskBytes; ++i)
        out << quint8(0);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(icoFile(drawIcon())) < 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

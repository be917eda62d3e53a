/*
 * Checks the balloon picture loaded once from the resource :/Images/Aerolume.png and shared by all
 * three tests. It must be a 1000x1000 ARGB32 image whose pixels are either fully transparent zero
 * or fully opaque grey. The opaque area must fall within set bounds, reach the top and bottom
 * rows, and stay out of both side margins.
 */
#include <QtTest>

// The recolouring reads alpha as opaque-or-not and blue as the grey level:
// the embedded picture must give it nothing else.
class tst_BalloonPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsAsSquareArgb32();
    void opaqueOrTransparentAndGrey();
    void balloonTouchesTopAndBottomOnly();

private:
    QImage picture;
};

void tst_BalloonPicture::initTestCase()
{
    picture = QImage(QStringLiteral(":/Images/Aerolume.png"));
}

void tst_BalloonPicture::loadsAsSquareArgb32()
{
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(1000, 1000));
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
}

void tst_BalloonPicture::opaqueOrTransparentAndGrey()
{
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        // Reading rows as QRgb relies on 32-bit pixels, which loadsAsSquareArgb32 checks.
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = row[x];
            if (qAlpha(pixel) == 0) {
                QCOMPARE(pixel, 0x00000000u);
                continue;
            }
            ++opaque;
            QCOMPARE(qAlpha(pixel), 255);
            QCOMPARE(qRed(pixel), qBlue(pixel));
            QCOMPARE(qGreen(pixel), qBlue(pixel));
            // No opaque pixel may be darker than grey level 33.
            QVERIFY(qBlue(pixel) >= 33);
        }
    }
    // Between 40% and 70% of the 1,000,000 pixels must be opaque.
    QVERIFY(opaque > 400000 && opaque < 700000);
}

void tst_BalloonPicture::balloonTouchesTopAndBottomOnly()
{
    const auto opaqueIn = [this](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qAlpha(picture.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    // Columns 0 to 119 and, below, 879 to 999 must hold no opaque pixel at all.
    QVERIFY(!opaqueIn(QRect(0, 0, 120, 1000)));
    QVERIFY(!opaqueIn(QRect(879, 0, 121, 1000)));
    QVERIFY(opaqueIn(QRect(0, 0, 1000, 1)));
    QVERIFY(opaqueIn(QRect(0, 999, 1000, 1)));
}

QTEST_GUILESS_MAIN(tst_BalloonPicture)
#include "tst_balloonpicture.moc"

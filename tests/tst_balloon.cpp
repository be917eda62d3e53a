#include "QtBalloon.h"

#include <QtTest>

class tst_Balloon : public QObject
{
    Q_OBJECT

private slots:
    void shade_data();
    void shade();
};

void tst_Balloon::shade_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("grey 128") << QRgb(0xFF808080) << QRgb(0xFFC86432) << QRgb(0xFF643219);
}

void tst_Balloon::shade()
{
    QFETCH(QRgb, pixel);
    QFETCH(QRgb, color);
    QFETCH(QRgb, expected);
    QCOMPARE(QtBalloon::shade(pixel, color), expected);
}

QTEST_MAIN(tst_Balloon)
#include "tst_balloon.moc"

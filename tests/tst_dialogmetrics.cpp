/*
 * Checks that the settings dialog's sizes scale with logical DPI. For each row it runs the program
 * named by DIALOG_METRICS with QT_FONT_DPI set, then parses standard output lines of the form "key
 * value". dpi, width, box and height must each print a pair of equal numbers, and fonts must print
 * a fixed list of five sizes.
 */
#include "HangGuard.h"

#include <QtTest>

// The settings dialog's sizes follow the logical DPI, which a process reads once:
// each row builds the dialog in a process of its own.
class tst_DialogMetrics : public QObject
{
    Q_OBJECT

private slots:
    void sizesFollowLogicalDpi_data();
    void sizesFollowLogicalDpi();
};

namespace {

QMap<QString, QString> measure(const int &dpi)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(DIALOG_METRICS));
    QMap<QString, QString> metrics;
    // A timeout or a non-zero exit returns an empty map, which the test reports as unmeasured.
    if (!process.waitForFinished(hangGuardMs()) || process.exitCode() != 0)
        return metrics;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const int space = line.indexOf(QLatin1Char(' '));
        // Lines that are empty or start with a space are skipped; the value is everything after
        // the first space.
        if (space > 0)
            metrics.insert(line.left(space), line.mid(space + 1));
    }
    return metrics;
}

} // namespace

void tst_DialogMetrics::sizesFollowLogicalDpi_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<QString>("fonts");
    // The width is four times the dpi and the box height two and a half times: 97 gives 388 and
    // 242, from 242.5.
    QTest::newRow("96") << 96 << 384 << 240 << "24 19 13 13 13";
    QTest::newRow("97") << 97 << 388 << 242 << "24 19 13 13 13";
    QTest::newRow("120") << 120 << 480 << 300 << "30 24 17 17 17";
    QTest::newRow("144") << 144 << 576 << 360 << "36 28 20 20 20";
}

void tst_DialogMetrics::sizesFollowLogicalDpi()
{
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(int, boxHeight);
    QFETCH(QString, fonts);
    const QMap<QString, QString> metrics = measure(dpi);
    QVERIFY2(!metrics.isEmpty(), "the dialog could not be measured");
    QCOMPARE(metrics.value("dpi"), QStringLiteral("%1 %1").arg(dpi));
    QCOMPARE(metrics.value("width"), QStringLiteral("%1 %1").arg(width));
    QCOMPARE(metrics.value("box"), QStringLiteral("%1 %1").arg(boxHeight));
    QCOMPARE(metrics.value("fonts"), fonts);
    const QStringList height = metrics.value("height").split(QLatin1Char(' '));
    QCOMPARE(height.size(), 2);
    QCOMPARE(height.at(0), height.at(1));
    // The preview box, the slider row and the buttons, and not much more.
    QVERIFY(height.at(0).toInt() > boxHeight);
    QVERIFY(height.at(0).toInt() < boxHeight * 2);
}

QTEST_GUILESS_MAIN(tst_DialogMetrics)
#include "tst_dialogmetrics.moc"

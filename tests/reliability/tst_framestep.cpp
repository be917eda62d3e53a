#include "SteppedField.h"

#include <QtTest>

#include <algorithm>

namespace {

constexpr qint64 frameBudgetMs = 100;
// Long enough for every balloon to cross the screen and be reborn within frame steps.
constexpr int framesTimed = 400;
constexpr bool instrumented = AEROLUME_INSTRUMENTED;

} // namespace

class tst_FrameStep : public QObject
{
    Q_OBJECT

private slots:
    void staysWithinBudget_data();
    void staysWithinBudget();
};

void tst_FrameStep::staysWithinBudget_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::newRow("full HD, default count") << QSize(1920, 1080) << QtBalloons::defaultBalloonCount;
    QTest::newRow("full HD, most the slider offers") << QSize(1920, 1080) << 100;
    QTest::newRow("4K, default count") << QSize(3840, 2160) << QtBalloons::defaultBalloonCount;
    QTest::newRow("preview size, most the slider offers") << QSize(152, 112) << 100;
}

// Rebirths recolour inside the frame step, so the slowest steps are those where
// several balloons leave the top at once.
void tst_FrameStep::staysWithinBudget()
{
    if (instrumented)
        QSKIP("instrumented builds run many times slower; timed in the plain build");
    QFETCH(QSize, size);
    QFETCH(int, count);
    SteppedField field;
    field.show();
    field.resize(size);
    field.setBalloonCount(count);

    qint64 longestNs = 0;
    int rebirths = 0;
    for (int frame = 0; frame < framesTimed; ++frame) {
        qint64 stepNs = 0;
        rebirths += field.stepCountingRebirths(&stepNs);
        longestNs = std::max(longestNs, stepNs);
    }
    qInfo("longest frame step %.2f ms over %d frames, %d rebirths within them",
          longestNs / 1e6, framesTimed, rebirths);
    QVERIFY(rebirths > 0);
    QVERIFY2(longestNs < frameBudgetMs * 1000000, qPrintable(QString::number(longestNs / 1e6)));
}

QTEST_MAIN(tst_FrameStep)
#include "tst_framestep.moc"

#include "QtBalloon.h"
#include "QtBalloons.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

namespace {

// Enough rebirths that a leak of anything a rebirth allocates (sprite, pool, tasks)
// stands far above the noise of one-off allocations.
constexpr int rebirthTarget = AEROLUME_SOAK_REBIRTHS;
constexpr bool instrumented = AEROLUME_INSTRUMENTED;
constexpr qint64 frameBudgetMs = 100;

// The frame step the timer would call, reachable without waiting for the timer.
class Field : public QtBalloons
{
public:
    Field() : QtBalloons(nullptr) {}
    using QtBalloons::animate;

    // Runs one frame, timing it, and counts the balloons it gave a rebirth: a rebirth
    // is the only way a balloon moves down.
    int stepCountingRebirths(qint64 *stepNs = nullptr)
    {
        std::vector<int> before;
        for (int i = 0; i < balloonCount(); ++i)
            before.push_back(balloon(i)->position().y());
        QElapsedTimer clock;
        clock.start();
        animate();
        if (stepNs)
            *stepNs = clock.nsecsElapsed();
        int reborn = 0;
        for (int i = 0; i < balloonCount(); ++i)
            reborn += balloon(i)->position().y() > before[static_cast<size_t>(i)];
        return reborn;
    }
};

const QList<QSize> soakSizes = {QSize(320, 240), QSize(64, 400), QSize(0, 300),
                                QSize(500, 1),  QSize(1, 1),    QSize(300, 0),
                                QSize(240, 320)};
const QList<int> soakCounts = {100, 0, 37, 1, 100};

} // namespace

class tst_FieldSoak : public QObject
{
    Q_OBJECT

private slots:
    void rebirthsLeaveNothingBehind();
    void frameStepStaysWithinBudget_data();
    void frameStepStaysWithinBudget();
};

// Under the address sanitizer the leak check at exit covers every rebirth made here;
// under the thread sanitizer every rebirth recolours on fresh pool threads.
void tst_FieldSoak::rebirthsLeaveNothingBehind()
{
    Field field;
    field.show();
    int rebirths = 0;
    for (int round = 0; rebirths < rebirthTarget; ++round) {
        const QSize size = soakSizes.at(round % soakSizes.size());
        field.resize(size);
        QCOMPARE(field.size(), size);
        if (!size.isEmpty())
            rebirths += field.balloonCount();
        for (int frame = 0; frame < 20; ++frame)
            rebirths += field.stepCountingRebirths();
        const int count = soakCounts.at(round % soakCounts.size());
        field.setBalloonCount(count);
        QCOMPARE(field.balloonCount(), count);
        rebirths += count;
    }
    qInfo("%d rebirths", rebirths);
    QVERIFY(rebirths >= rebirthTarget);
}

void tst_FieldSoak::frameStepStaysWithinBudget_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::newRow("full HD, default count") << QSize(1920, 1080) << QtBalloons::defaultBalloonCount;
    QTest::newRow("full HD, most the slider offers") << QSize(1920, 1080) << 100;
    QTest::newRow("4K, default count") << QSize(3840, 2160) << QtBalloons::defaultBalloonCount;
    QTest::newRow("preview size, most the slider offers") << QSize(152, 112) << 100;
}

// Long enough for every balloon to cross the screen and be reborn within frame steps.
void tst_FieldSoak::frameStepStaysWithinBudget()
{
    if (instrumented)
        QSKIP("instrumented builds run many times slower; timed in the plain build");
    QFETCH(QSize, size);
    QFETCH(int, count);
    Field field;
    field.show();
    field.resize(size);
    field.setBalloonCount(count);

    qint64 longestNs = 0;
    int rebirths = 0;
    for (int frame = 0; frame < 400; ++frame) {
        qint64 stepNs = 0;
        rebirths += field.stepCountingRebirths(&stepNs);
        longestNs = std::max(longestNs, stepNs);
    }
    qInfo("longest frame step %.2f ms over 400 frames, %d rebirths within them",
          longestNs / 1e6, rebirths);
    QVERIFY(rebirths > 0);
    QVERIFY2(longestNs < frameBudgetMs * 1000000, qPrintable(QString::number(longestNs / 1e6)));
}

QTEST_MAIN(tst_FieldSoak)
#include "tst_fieldsoak.moc"

#include "SteppedField.h"

#include <QtTest>

namespace {

// Enough rebirths that a leak of anything a rebirth allocates (sprite, pool, tasks)
// stands far above the noise of one-off allocations.
constexpr int rebirthTarget = AEROLUME_SOAK_REBIRTHS;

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
};

// Under the address sanitizer the leak check at exit covers every rebirth made here;
// under the thread sanitizer every rebirth recolours on fresh pool threads.
void tst_FieldSoak::rebirthsLeaveNothingBehind()
{
    SteppedField field;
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

QTEST_MAIN(tst_FieldSoak)
#include "tst_fieldsoak.moc"

/*
 * Tests the settings dialog against the real settings file beside this test program. It covers how
 * a stored balloon count sets the slider and the preview, that the slider changes the preview at
 * once, and that only Ok or Return writes the file. It also checks the dialog's layout, credits
 * and pointer shapes. init deletes the file before every test, so each starts without one unless
 * it writes its own. DialogParts finds the preview, slider and button box by type, and storedCount
 * reads the count back through QSettings.
 */
#include "Aerolume3F.h"
#include "HangGuard.h"
#include "QtBalloons.h"
#include "SettingsFile.h"

#include <QtTest>

#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>

// The settings dialog against the real settings file beside this test program.
class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void storedCountSetsSliderAndOkWritesIt_data();
    void storedCountSetsSliderAndOkWritesIt();
    void sliderSetsPreviewAtOnce();
    void leavingWithoutOkWritesNothing_data();
    void leavingWithoutOkWritesNothing();
    void returnOnSliderSaves();
    void sliderAndButtons();
    void creditsOverlay();
    void pointerHiddenOverPreviewOnly();
};

namespace {

// Holds the first child of each type. Any of them may be null if the dialog lacks it, which the
// tests check before use.
struct DialogParts
{
    explicit DialogParts(Aerolume3F &dialog)
        : preview(dialog.findChild<QtBalloons *>()),
          slider(dialog.findChild<QSlider *>()),
          buttons(dialog.findChild<QDialogButtonBox *>())
    {
    }

    // Returns null when no button box was found, so a caller can test the result in QVERIFY
    // instead of crashing.
    QPushButton *button(const QDialogButtonBox::StandardButton &which) const
    {
        return buttons ? buttons->button(which) : nullptr;
    }

    QtBalloons *preview;
    QSlider *slider;
    QDialogButtonBox *buttons;
};

int storedCount(const QString &path)
{
    // Reads the Balloon key with a default of -1, so a missing key can't be mistaken for a stored
    // 0.
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Balloon"), -1).toInt();
}

} // namespace

void tst_Settings::initTestCase()
{
    // Set once before any test, so every dialog runs under the same application name.
    QCoreApplication::setApplicationName(QStringLiteral("Aerolume Qt"));
}

void tst_Settings::init()
{
    // Runs before each test function and each data row, so no row sees a file left behind by
    // another.
    QFile::remove(SettingsFile::path());
}

void tst_Settings::storedCountSetsSliderAndOkWritesIt_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("balloons");
    // With no file, the slider and the preview both start at 25.
    QTest::newRow("no file") << QByteArray() << 25 << 25;
    // A stored 0 sits below the slider minimum of 1. The slider shows 1, while the preview keeps 0
    // and Ok writes 0 back.
    QTest::newRow("0") << QByteArray("[General]\nBalloon=0\n") << 1 << 0;
    QTest::newRow("7") << QByteArray("[General]\nBalloon=7\n") << 7 << 7;
    QTest::newRow("100") << QByteArray("[General]\nBalloon=100\n") << 100 << 100;
    // 150 is above the slider maximum of 100. The slider clamps, but the preview keeps 150 and Ok
    // writes 150, so an untouched slider does not overwrite the count.
    QTest::newRow("150") << QByteArray("[General]\nBalloon=150\n") << 100 << 150;
    // A file without the key behaves like a stored 0.
    QTest::newRow("no count") << QByteArray("[General]\n") << 1 << 0;
}

void tst_Settings::storedCountSetsSliderAndOkWritesIt()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, slider);
    QFETCH(int, balloons);
    // A null stored value means no file is written.
    if (!stored.isNull())
        SettingsFile::write(stored);

    Aerolume3F dialog(nullptr);
    const DialogParts parts(dialog);
    QVERIFY(parts.preview && parts.slider && parts.button(QDialogButtonBox::Ok));
    QCOMPARE(parts.slider->value(), slider);
    QCOMPARE(parts.preview->balloonCount(), balloons);

    dialog.show();
    // Ok is clicked without moving the slider, so the file must receive the count the preview
    // holds.
    QTest::mouseClick(parts.button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(storedCount(SettingsFile::path()), balloons);
}

void tst_Settings::sliderSetsPreviewAtOnce()
{
    SettingsFile::write("[General]\nBalloon=150\n");
    Aerolume3F dialog(nullptr);
    const DialogParts parts(dialog);
    QVERIFY(parts.preview && parts.slider);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, hangGuardMs()));

    // A value set from code must reach the preview with no further step from the test.
    parts.slider->setValue(40);
    QCOMPARE(parts.preview->balloonCount(), 40);
    parts.slider->setFocus();
    QTest::keyClick(parts.slider, Qt::Key_Right);
    QCOMPARE(parts.preview->balloonCount(), 41);
    // End jumps to the maximum of 100, even though the file holds 150.
    QTest::keyClick(parts.slider, Qt::Key_End);
    QCOMPARE(parts.preview->balloonCount(), 100);
    // Already at the end: the value stays, and so do the balloons.
    const QtBalloon *first = parts.preview->balloon(0);
    QTest::keyClick(parts.slider, Qt::Key_End);
    // A repeated End changes no value, so the preview must not rebuild its balloons, and the first
    // balloon keeps its address.
    QCOMPARE(parts.preview->balloon(0), first);
    // Nothing is written until Ok.
    QCOMPARE(storedCount(SettingsFile::path()), 150);
}

void tst_Settings::leavingWithoutOkWritesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray fifteen("[General]\nBalloon=15\n");
    QTest::newRow("Cancel") << "Cancel" << fifteen;
    QTest::newRow("Escape") << "Escape" << fifteen;
    QTest::newRow("close button") << "close" << fifteen;
    QTest::newRow("Cancel, no file") << "Cancel" << QByteArray();
    QTest::newRow("Escape, no file") << "Escape" << QByteArray();
    QTest::newRow("close button, no file") << "close" << QByteArray();
}

void tst_Settings::leavingWithoutOkWritesNothing()
{
    QFETCH(QString, way);
    QFETCH(QByteArray, stored);
    if (!stored.isNull())
        SettingsFile::write(stored);
    Aerolume3F dialog(nullptr);
    const DialogParts parts(dialog);
    QVERIFY(parts.slider && parts.button(QDialogButtonBox::Cancel));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, hangGuardMs()));
    // A change is made first, so leaving must drop a real pending change.
    parts.slider->setValue(60);

    if (way == QLatin1String("Cancel"))
        QTest::mouseClick(parts.button(QDialogButtonBox::Cancel), Qt::LeftButton);
    else if (way == QLatin1String("Escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    // Afterwards the file exists only if the row wrote one, and its bytes are unchanged.
    QCOMPARE(QFile::exists(SettingsFile::path()), !stored.isNull());
    QCOMPARE(SettingsFile::read(), stored.isNull() ? QByteArray() : stored);
}

void tst_Settings::returnOnSliderSaves()
{
    Aerolume3F dialog(nullptr);
    const DialogParts parts(dialog);
    QVERIFY(parts.slider);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, hangGuardMs()));
    // Ok is the default button, so a Return that the slider does not use triggers accept.
    QVERIFY(parts.button(QDialogButtonBox::Ok)->isDefault());
    parts.slider->setValue(33);
    parts.slider->setFocus();
    QTest::keyClick(parts.slider, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The value set just before Return is the one written.
    QCOMPARE(storedCount(SettingsFile::path()), 33);
}

void tst_Settings::sliderAndButtons()
{
    Aerolume3F dialog(nullptr);
    const DialogParts parts(dialog);
    QVERIFY(parts.slider && parts.buttons);
    QCOMPARE(parts.slider->orientation(), Qt::Horizontal);
    QCOMPARE(parts.slider->minimum(), 1);
    QCOMPARE(parts.slider->maximum(), 100);
    QCOMPARE(parts.slider->tickInterval(), 5);
    QCOMPARE(parts.slider->tickPosition(), QSlider::TicksBothSides);
    // Exactly Ok and Cancel, both with icons.
    QCOMPARE(parts.buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QVERIFY(!parts.button(QDialogButtonBox::Ok)->icon().isNull());
    QVERIFY(!parts.button(QDialogButtonBox::Cancel)->icon().isNull());
    // The label sits in the slider's parent widget.
    const QLabel *countLabel = parts.slider->parentWidget()->findChild<QLabel *>();
    QVERIFY(countLabel);
    QCOMPARE(countLabel->text(), QStringLiteral("Balloons:"));
    QVERIFY(dialog.windowTitle().isEmpty());
    // A minimum size equal to the maximum means the dialog can't be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
}

void tst_Settings::creditsOverlay()
{
    Aerolume3F dialog(nullptr);
    const DialogParts parts(dialog);
    QVERIFY(parts.preview);
    // findChildren returns the labels in child order, so the indices follow the order in which the
    // preview created them.
    const QList<QLabel *> credits = parts.preview->findChildren<QLabel *>();
    QCOMPARE(credits.size(), 5);
    QCOMPARE(credits.at(0)->text(), QStringLiteral("Aerolume Qt"));
    QCOMPARE(credits.at(0)->font().family(), QStringLiteral("Times new roman"));
    QCOMPARE(credits.at(0)->font().weight(), int(QFont::Bold));
    QCOMPARE(credits.at(1)->font().family(), QStringLiteral("Times new roman"));
    // The fourth credit holds two lines, centred.
    QCOMPARE(credits.at(3)->text().count(QLatin1Char('\n')), 1);
    QCOMPARE(credits.at(3)->alignment(), Qt::AlignCenter);
    QVERIFY(credits.at(4)->text().endsWith(QLatin1String(".invalid")));
    for (const QLabel *label : credits) {
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : white; }"));
        QVERIFY(!label->text().isEmpty());
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, hangGuardMs()));
    // Checked after show, once the style sheet has applied and the layout has placed the labels.
    for (const QLabel *label : credits) {
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Every credit must lie wholly inside the preview's rectangle.
        QVERIFY(parts.preview->rect().contains(label->geometry()));
    }
}

void tst_Settings::pointerHiddenOverPreviewOnly()
{
    Aerolume3F dialog(nullptr);
    const DialogParts parts(dialog);
    QVERIFY(parts.preview && parts.slider);
    // The cursor is blank over the preview and its credit labels, so the pointer vanishes only
    // there.
    QCOMPARE(parts.preview->cursor().shape(), Qt::BlankCursor);
    for (const QLabel *label : parts.preview->findChildren<QLabel *>())
        QCOMPARE(label->cursor().shape(), Qt::BlankCursor);
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(parts.slider->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(parts.button(QDialogButtonBox::Ok)->cursor().shape(), Qt::ArrowCursor);
    // The preview's parent keeps the arrow, so the blank cursor belongs to the preview itself and
    // is not inherited from above.
    QCOMPARE(parts.preview->parentWidget()->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"

/*
 * Tests QtButtonColor, a button that shows a colour as its style-sheet background and emits
 * colorChanged. setColor must write an opaque #rrggbb background, emit on every call even for the
 * same colour, and keep the emitted colour's spec. The constructor's colour emits nothing and
 * shows only once the button is polished. A click opens a QColorDialog: an accepted choice is
 * applied and announced, and a cancel changes nothing. answerColourDialog queues the dialog's
 * answer before the click on a zero-delay timer.
 */
#include "HangGuard.h"
#include "QtButtonColor.h"

#include <QtTest>

#include <QColorDialog>

class tst_ColorButton : public QObject
{
    Q_OBJECT

private slots:
    void setColorNamesAndAnnounces_data();
    void setColorNamesAndAnnounces();
    void constructorColourShownOncePolished();
    void sameColourAnnouncedAgain();
    void dialogChoice_data();
    void dialogChoice();
};

namespace {

// Answers the colour dialog the button opens, once it is up.
void answerColourDialog(const QColor &choice, const bool &accept, QWidget **dialogParent)
{
    // When the timer fires before a QColorDialog is the active modal widget, the call requeues
    // itself and tries again.
    QTimer::singleShot(0, qApp, [=]() {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerColourDialog(choice, accept, dialogParent);
            return;
        }
        *dialogParent = dialog->parentWidget();
        dialog->setCurrentColor(choice);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

} // namespace

void tst_ColorButton::setColorNamesAndAnnounces_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("orange") << QColor(255, 128, 0) << "background-color: #ff8000";
    // Alpha is dropped from the name: alpha 100 still gives #0a141e.
    QTest::newRow("half transparent") << QColor(10, 20, 30, 100) << "background-color: #0a141e";
    QTest::newRow("HSV") << QColor::fromHsv(120, 255, 255) << "background-color: #00ff00";
    // An invalid QColor is expected to name as #000000.
    QTest::newRow("invalid") << QColor() << "background-color: #000000";
}

void tst_ColorButton::setColorNamesAndAnnounces()
{
    QFETCH(QColor, color);
    QFETCH(QString, styleSheet);
    QWidget window;
    QtButtonColor button(Qt::white, &window);
    QSignalSpy announced(&button, &QtButtonColor::colorChanged);
    // The constructor's colour is set before the spy exists, so the spy must start empty.
    QVERIFY2(announced.isEmpty(), "the constructor's colour came before any connection");

    button.setColor(color);
    QCOMPARE(button.styleSheet(), styleSheet);
    QCOMPARE(announced.size(), 1);
    const QColor emitted = announced.at(0).at(0).value<QColor>();
    QCOMPARE(emitted, color);
    QCOMPARE(emitted.spec(), color.spec());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, hangGuardMs()));
    // Builds the expected colour from the hex after the first space in the style sheet; once
    // exposed, currentColor reads it back with alpha 255.
    const QColor opaque(QColor(styleSheet.section(QLatin1Char(' '), 1)));
    QCOMPARE(button.currentColor(), opaque);
    QCOMPARE(button.currentColor().alpha(), 255);
}

void tst_ColorButton::constructorColourShownOncePolished()
{
    QWidget window;
    QtButtonColor button(QColor(1, 2, 3, 40), &window);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    // Before showing, the button reports the parent's window palette colour instead of its own
    // colour.
    QCOMPARE(button.currentColor(), window.palette().color(QPalette::Window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, hangGuardMs()));
    QCOMPARE(button.currentColor(), QColor(1, 2, 3));
}

void tst_ColorButton::sameColourAnnouncedAgain()
{
    QtButtonColor button(Qt::red, nullptr);
    QSignalSpy announced(&button, &QtButtonColor::colorChanged);
    button.setColor(Qt::red);
    button.setColor(Qt::red);
    QCOMPARE(announced.size(), 2);
    QCOMPARE(button.styleSheet(), QStringLiteral("background-color: #ff0000"));
}

void tst_ColorButton::dialogChoice_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("choice");
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("chosen") << true << true << QColor(0, 0, 255) << "background-color: #0000ff";
    // Choosing the colour the dialog opened with still announces once.
    QTest::newRow("the colour it opened with") << true << true << QColor(0, 128, 0) << "background-color: #008000";
    QTest::newRow("cancelled") << true << false << QColor(0, 0, 255) << "background-color: #008000";
    QTest::newRow("no parent") << false << true << QColor(9, 9, 9) << "background-color: #090909";
}

void tst_ColorButton::dialogChoice()
{
    QFETCH(bool, withParent);
    QFETCH(bool, accept);
    QFETCH(QColor, choice);
    QFETCH(QString, styleSheet);
    QWidget window;
    auto *button = new QtButtonColor(QColor(0, 128, 0), withParent ? &window : nullptr);
    // The scoped pointer deletes the button only when it has no parent; otherwise the window owns
    // it.
    QScopedPointer<QtButtonColor> orphan(withParent ? nullptr : button);
    (withParent ? static_cast<QWidget *>(&window) : button)->show();
    QVERIFY(QTest::qWaitForWindowExposed(button, hangGuardMs()));
    QSignalSpy announced(button, &QtButtonColor::colorChanged);

    // Starting from the button means neither expected value, the window or nullptr, can match
    // unless the dialog set it.
    QWidget *dialogParent = button;
    answerColourDialog(choice, accept, &dialogParent);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(dialogParent, withParent ? &window : nullptr);
    QCOMPARE(button->styleSheet(), styleSheet);
    QCOMPARE(announced.size(), accept ? 1 : 0);
    if (accept)
        QCOMPARE(announced.at(0).at(0).value<QColor>(), choice);
}

QTEST_MAIN(tst_ColorButton)
#include "tst_colorbutton.moc"

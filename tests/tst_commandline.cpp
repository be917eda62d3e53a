#include "CommandLine.h"

#include <QtTest>

// Registering Mode lets it serve as a QTest data column.
Q_DECLARE_METATYPE(CommandLine::Mode)

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void selectsModeAndHost_data();
    void selectsModeAndHost();
};

// Table-driven checks of how CommandLine turns Windows screensaver-style switches into a mode and
// a host window handle. Each row's arguments get a program name prepended before parsing, as in a
// real argument list.
void tst_CommandLine::selectsModeAndHost_data()
{
    using Mode = CommandLine::Mode;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("hostWindow");

    // Only a whole "/s" or "/S" gives FullScreen. Every other first argument, including "/c" in
    // any form, gives Settings with handle 0.
    QTest::newRow("none") << QStringList{} << Mode::Settings << 0;
    QTest::newRow("empty") << QStringList{""} << Mode::Settings << 0;
    QTest::newRow("/s") << QStringList{"/s"} << Mode::FullScreen << 0;
    QTest::newRow("/S") << QStringList{"/S"} << Mode::FullScreen << 0;
    QTest::newRow("/s extra") << QStringList{"/s", "extra"} << Mode::FullScreen << 0;
    QTest::newRow("/s 42: handle not read") << QStringList{"/s", "42"} << Mode::FullScreen << 0;
    // Attached values and trailing spaces keep a switch from matching.
    QTest::newRow("/s:1") << QStringList{"/s:1"} << Mode::Settings << 0;
    QTest::newRow("s without slash") << QStringList{"s"} << Mode::Settings << 0;
    QTest::newRow("/s with space") << QStringList{"/s "} << Mode::Settings << 0;
    QTest::newRow("/c") << QStringList{"/c"} << Mode::Settings << 0;
    QTest::newRow("/c:1234") << QStringList{"/c:1234"} << Mode::Settings << 0;
    QTest::newRow("/c 1234: handle not read") << QStringList{"/c", "1234"} << Mode::Settings << 0;
    // "/p" reads the next argument as the handle. The mode stays Preview even when that argument
    // is missing or unreadable, and the handle is then 0.
    QTest::newRow("/p 42") << QStringList{"/p", "42"} << Mode::Preview << 42;
    QTest::newRow("/P 42") << QStringList{"/P", "42"} << Mode::Preview << 42;
    QTest::newRow("/p:42") << QStringList{"/p:42"} << Mode::Settings << 0;
    QTest::newRow("/p largest") << QStringList{"/p", "2147483647"} << Mode::Preview << 2147483647;
    // The handle is parsed as signed 32-bit decimal. Values out of range, trailing text and hex
    // give 0, while "-7" and "+7" give -7 and 7.
    QTest::newRow("/p above range") << QStringList{"/p", "2147483648"} << Mode::Preview << 0;
    QTest::newRow("/p 99999999999") << QStringList{"/p", "99999999999"} << Mode::Preview << 0;
    QTest::newRow("/p negative") << QStringList{"/p", "-7"} << Mode::Preview << -7;
    QTest::newRow("/p plus sign") << QStringList{"/p", "+7"} << Mode::Preview << 7;
    QTest::newRow("/p abc") << QStringList{"/p", "abc"} << Mode::Preview << 0;
    QTest::newRow("/p 12abc") << QStringList{"/p", "12abc"} << Mode::Preview << 0;
    QTest::newRow("/p 0x10") << QStringList{"/p", "0x10"} << Mode::Preview << 0;
    QTest::newRow("/p without handle") << QStringList{"/p"} << Mode::Preview << 0;
    QTest::newRow("/p 42 extra") << QStringList{"/p", "42", "extra"} << Mode::Preview << 42;
}

void tst_CommandLine::selectsModeAndHost()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Mode, mode);
    QFETCH(int, hostWindow);
    // The prepended program name stands at index 0, so the switches start at index 1.
    arguments.prepend(QStringLiteral("Aerolume.scr"));

    const CommandLine commandLine(arguments);
    QCOMPARE(commandLine.mode(), mode);
    QCOMPARE(commandLine.hostWindow(), hostWindow);
}

QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"

/*
 * Checks how QtBalloons reads and writes its settings file, whose bytes SettingsFile puts in place
 * and reads back. Building a QtBalloons reads the count, and saveSettings writes it. Every test
 * starts with nothing at the settings path, and cleanup removes whatever is left there, file or
 * directory. Any contents must give a count within range, leave the file untouched and be read
 * within hangGuardMs(). A save must change only the Balloon key, leave no extra entry in the
 * folder and change nothing when a directory stands where the file should be.
 */
#include "HangGuard.h"
#include "QtBalloons.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

namespace {

// Everything in the folder with its size, so a stray lock or temporary file shows.
QStringList folderListing()
{
    QStringList listing;
    const QFileInfoList entries = QDir(QCoreApplication::applicationDirPath())
                                      .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                     QDir::Name);
    for (const QFileInfo &entry : entries)
        listing << entry.fileName() + QLatin1Char(':') + QString::number(entry.isDir() ? -1 : entry.size());
    return listing;
}

QByteArray randomBytes(const int &size)
{
    // A fixed seed gives the same bytes on every run, so a failure on this row repeats.
    QRandomGenerator generator(20240601);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

QByteArray tenMegabytes()
{
    QByteArray contents("[General]\n");
    // Lines of about 90 bytes are added until the text passes 10 MiB, and Balloon comes after all
    // of them, so a reader that stops early misses it.
    for (int line = 0; contents.size() < 10 * 1024 * 1024; ++line)
        contents += "Filler" + QByteArray::number(line) + "=" + QByteArray(80, 'x') + "\n";
    return contents + "Balloon=7\n";
}

} // namespace

class tst_SettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hostileFileGivesBoundedCount_data();
    void hostileFileGivesBoundedCount();
    void directoryInPlaceOfFileGivesNoBalloons();
    void saveKeepsEveryOtherKey_data();
    void saveKeepsEveryOtherKey();
    void saveOntoDirectoryChangesNothing();
};

void tst_SettingsFile::init()
{
    // Fails at once if a file from an earlier test is still at the settings path.
    QVERIFY(!QFileInfo::exists(SettingsFile::path()));
}

void tst_SettingsFile::cleanup()
{
    QFileInfo settings(SettingsFile::path());
    if (settings.isDir())
        QVERIFY(QDir(SettingsFile::path()).removeRecursively());
    else if (settings.exists())
        QVERIFY(QFile::remove(SettingsFile::path()));
}

void tst_SettingsFile::hostileFileGivesBoundedCount_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("count");
    const int most = QtBalloons::maximumBalloonCount;
    // Only a missing file gives the default count; a file that exists but has no valid Balloon in
    // [General] gives 0.
    QTest::newRow("missing file") << false << QByteArray() << QtBalloons::defaultBalloonCount;
    QTest::newRow("empty file") << true << QByteArray() << 0;
    QTest::newRow("negative") << true << QByteArray("Balloon=-5\n") << 0;
    QTest::newRow("zero") << true << QByteArray("Balloon=0\n") << 0;
    // Values above the maximum are clamped to it rather than rejected.
    QTest::newRow("largest int") << true << QByteArray("Balloon=2147483647\n") << most;
    // Qt's QVariant keeps the low 32 bits of a number too large for an int.
    QTest::newRow("beyond int, low bits positive") << true << QByteArray("Balloon=99999999999\n") << most;
    // 2147483648 is 2^31, whose low 32 bits read as INT_MIN, and that counts like any negative
    // number, giving 0; in the row above, 99999999999 - 23 * 4294967296 = 1215752191 is positive
    // and clamps to the maximum.
    QTest::newRow("beyond int, low bits negative") << true << QByteArray("Balloon=2147483648\n") << 0;
    QTest::newRow("exponent") << true << QByteArray("Balloon=1e3\n") << 0;
    QTest::newRow("hexadecimal") << true << QByteArray("Balloon=0x10\n") << 0;
    QTest::newRow("fraction") << true << QByteArray("Balloon=7.9\n") << 0;
    // Surrounding spaces are trimmed, but any other text around the number, as in the rows above
    // and below, gives 0.
    QTest::newRow("spaces around") << true << QByteArray("Balloon= 7 \n") << 7;
    QTest::newRow("letters") << true << QByteArray("Balloon=12abc\n") << 0;
    QTest::newRow("duplicated key: the last wins") << true << QByteArray("Balloon=3\nBalloon=9\n") << 9;
    QTest::newRow("duplicated section") << true << QByteArray("[General]\nBalloon=3\n[General]\nBalloon=4\n") << 4;
    QTest::newRow("key in another section") << true << QByteArray("[Other]\nBalloon=5\n") << 0;
    QTest::newRow("random binary bytes") << true << randomBytes(4096) << 0;
    QTest::newRow("10 MB") << true << tenMegabytes() << 7;
    QTest::newRow("no newline at the end") << true << QByteArray("[General]\nBalloon=7") << 7;
    QTest::newRow("UTF-8 BOM before the section") << true << QByteArray("\xEF\xBB\xBF[General]\nBalloon=7\n") << 7;
    // Qt 5 takes the byte-order mark for part of a first key.
    QTest::newRow("UTF-8 BOM before the key") << true << QByteArray("\xEF\xBB\xBF" "Balloon=7\n") << 0;
    QTest::newRow("CRLF line ends") << true << QByteArray("[General]\r\nBalloon=7\r\n") << 7;
    // The explicit length 12 keeps the NUL and the bytes after it, which the literal alone would
    // cut off.
    QTest::newRow("NUL inside the value") << true << QByteArray("Balloon=7\0" "0\n", 12) << 0;
}

// Reading never changes the file, whatever it holds, and never takes long.
void tst_SettingsFile::hostileFileGivesBoundedCount()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, contents);
    QFETCH(int, count);
    if (present)
        SettingsFile::write(contents);
    // Taken after the write, so the later comparison catches any entry that reading creates, such
    // as a lock or temporary file.
    const QStringList listing = folderListing();

    QElapsedTimer clock;
    clock.start();
    // The count is checked right after construction with no other call between, so the clock
    // measures the reading.
    QtBalloons field(nullptr);
    // Even the most balloons a file may ask for are born long before this; a reading
    // that hangs or grows without bound is not.
    QVERIFY2(clock.elapsed() < hangGuardMs(), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(field.balloonCount(), count);

    QCOMPARE(folderListing(), listing);
    QCOMPARE(QFileInfo::exists(SettingsFile::path()), present);
    // The bytes must be exactly those written, even for the random and 10 MB rows.
    QVERIFY(SettingsFile::read() == contents);
}

void tst_SettingsFile::directoryInPlaceOfFileGivesNoBalloons()
{
    // A directory in place of the file gives 0 balloons, not the default, and stays in place.
    QVERIFY(QDir().mkdir(SettingsFile::path()));
    QtBalloons field(nullptr);
    QCOMPARE(field.balloonCount(), 0);
    QVERIFY(QFileInfo(SettingsFile::path()).isDir());
}

void tst_SettingsFile::saveKeepsEveryOtherKey_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("other keys and sections")
        << QByteArray("[General]\nBalloon=3\nName=keep me\n[Other]\nBalloon=5\nKey=a value, with spaces\n");
    QTest::newRow("hostile count, CRLF, no newline at the end")
        << QByteArray("[General]\r\nBalloon=12abc\r\nWidth=640\r\n[Screens]\r\nLeft=1\r\nRight=2");
    QTest::newRow("count in another section only") << QByteArray("[Other]\nBalloon=5\n");
}

void tst_SettingsFile::saveKeepsEveryOtherKey()
{
    QFETCH(QByteArray, contents);
    SettingsFile::write(contents);
    // Filled in its own scope, so this QSettings object is gone before the field saves.
    QMap<QString, QVariant> before;
    {
        const QSettings settings(SettingsFile::path(), QSettings::IniFormat);
        for (const QString &key : settings.allKeys())
            before.insert(key, settings.value(key));
    }
    const QStringList listing = folderListing();

    const int saved = 42;
    {
        QtBalloons field(nullptr);
        field.setBalloonCount(saved);
        // The field is destroyed at the end of the scope, before any check reads the file.
        field.saveSettings();
    }

    // Qt keeps parsed settings files in a cache of its own; the bytes on disk must say it too.
    QVERIFY(SettingsFile::read().split('\n').contains("Balloon=" + QByteArray::number(saved)));
    const QSettings settings(SettingsFile::path(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Balloon")).toInt(), saved);
    // Only the [General] Balloon key is dropped; a key such as "Other/Balloon" stays in before and
    // must keep its value.
    before.remove(QStringLiteral("Balloon"));
    for (auto key = before.cbegin(); key != before.cend(); ++key)
        QCOMPARE(settings.value(key.key()), key.value());
    QStringList keys = settings.allKeys();
    keys.removeOne(QStringLiteral("Balloon"));
    // Equal sizes, with every earlier key found above, mean the save added no key other than
    // Balloon.
    QCOMPARE(keys.size(), before.size());
    // The write replaced the file; nothing else was left in the folder.
    QCOMPARE(folderListing().size(), listing.size());
    // A fresh QtBalloons must read back the saved count through its constructor.
    QtBalloons reread(nullptr);
    QCOMPARE(reread.balloonCount(), saved);
}

void tst_SettingsFile::saveOntoDirectoryChangesNothing()
{
    QVERIFY(QDir().mkdir(SettingsFile::path()));
    const QStringList listing = folderListing();
    {
        QtBalloons field(nullptr);
        // Saving onto a directory must neither replace it nor put anything inside it.
        field.setBalloonCount(3);
        field.saveSettings();
    }
    QVERIFY(QFileInfo(SettingsFile::path()).isDir());
    QVERIFY(QDir(SettingsFile::path()).isEmpty());
    QCOMPARE(folderListing(), listing);
}

QTEST_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"

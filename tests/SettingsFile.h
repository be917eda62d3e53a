#ifndef SETTINGSFILE_H
#define SETTINGSFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QtTest>

// The real settings file, beside the test executable as beside the screen saver.
namespace SettingsFile {

inline QString path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Ruvovarur.ini");
}

inline void write(const QByteArray &contents)
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), qint64(contents.size()));
}

// Empty when there is no file.
inline QByteArray read()
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace SettingsFile

#endif // SETTINGSFILE_H

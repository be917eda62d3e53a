#ifndef SCREENSAVERPROCESS_H
#define SCREENSAVERPROCESS_H

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The real executable, copied into a folder of its own so that its settings file
// beside it belongs to this one run; killed if a test leaves it running.
class ScreenSaverProcess
{
public:
    ScreenSaverProcess();
    ~ScreenSaverProcess();

    bool isReady() const;
    QString settingsPath() const;
    void writeSettings(const QByteArray &contents);
    QByteArray readSettings() const;

    void start(const QStringList &arguments);
    qint64 pid() const;
    bool isRunning() const;
    // True when the program ended by itself within `timeoutMs`.
    bool waitForExit(const int &timeoutMs);
    int exitCode() const;
    QProcess::ExitStatus exitStatus() const;
    QByteArray errorOutput();

private:
    QTemporaryDir folder;
    QString executable;
    QProcess process;
};

#endif // SCREENSAVERPROCESS_H

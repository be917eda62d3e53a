/*
 * Runs the screen saver as a separate process. The constructor copies the executable into a
 * temporary folder, `start` launches it from there with the given arguments, and the other methods
 * query or wait on that one `QProcess`. Settings are read and written in the same folder, so each
 * instance sees only its own file. A run still going at destruction is killed.
 */
#include "ScreenSaverProcess.h"

#include "HangGuard.h"

#include <QFile>

ScreenSaverProcess::ScreenSaverProcess()
    : executable(folder.filePath(QStringLiteral("Aerolume.scr")))
{
    // If the temporary folder could not be made, nothing is copied and `isReady` reports false.
    if (folder.isValid())
        QFile::copy(QStringLiteral(AEROLUME_EXECUTABLE), executable);
}

ScreenSaverProcess::~ScreenSaverProcess()
{
    if (isRunning()) {
        process.kill();
        // This runs before the members are destroyed, so the process has ended before the
        // temporary folder is removed.
        process.waitForFinished(hangGuardMs());
    }
}

bool ScreenSaverProcess::isReady() const
{
    return QFile::exists(executable);
}

QString ScreenSaverProcess::settingsPath() const
{
    return folder.filePath(QStringLiteral("Ruvovarur.ini"));
}

void ScreenSaverProcess::writeSettings(const QByteArray &contents)
{
    QFile file(settingsPath());
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

QByteArray ScreenSaverProcess::readSettings() const
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ScreenSaverProcess::start(const QStringList &arguments)
{
    process.setProgram(executable);
    process.setArguments(arguments);
    process.start();
    process.waitForStarted(hangGuardMs());
}

qint64 ScreenSaverProcess::pid() const
{
    return process.processId();
}

bool ScreenSaverProcess::isRunning() const
{
    return process.state() != QProcess::NotRunning;
}

bool ScreenSaverProcess::waitForExit(const int &timeoutMs)
{
    // A process that has already ended counts as ended, without any wait.
    return !isRunning() || process.waitForFinished(timeoutMs);
}

int ScreenSaverProcess::exitCode() const
{
    return process.exitCode();
}

QProcess::ExitStatus ScreenSaverProcess::exitStatus() const
{
    return process.exitStatus();
}

QByteArray ScreenSaverProcess::errorOutput()
{
    return process.readAllStandardError();
}

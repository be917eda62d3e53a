#include "Aerolume1F.h"
#include "Aerolume2F.h"
#include "Aerolume3F.h"
#include "CommandLine.h"

#include <QApplication>
#include <QDesktopWidget>

#include <memory>
#include <vector>

namespace {

// One form per screen, all made before any is shown; they go in reverse order.
int runFullScreen(QApplication &application)
{
    QDesktopWidget *desktop = QApplication::desktop();
    const int screenCount = desktop->screenCount();
    std::vector<std::unique_ptr<Aerolume1F>> forms;
    for (int j = 0; j < screenCount; ++j)
        forms.push_back(std::make_unique<Aerolume1F>(nullptr));
    for (int j = 0; j < screenCount; ++j) {
        forms[j]->setGeometry(desktop->availableGeometry(j));
        forms[j]->showFullScreen();
    }
    const int exitCode = application.exec();
    while (!forms.empty())
        forms.pop_back();
    return exitCode;
}

// A handle that names no window leaves nothing to draw into: the program ends
// before any window is shown, rather than leave a stray one on the desktop.
int runPreview(QApplication &application, int hostWindow)
{
    Aerolume2F preview(&hostWindow, nullptr);
    if (!preview.isEmbedded())
        return 0;
    preview.show();
    return application.exec();
}

int runSettings(QApplication &application)
{
    Aerolume3F settings(nullptr);
    settings.show();
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Aerolume Qt"));
    const CommandLine commandLine(QCoreApplication::arguments());
    switch (commandLine.mode()) {
    case CommandLine::Mode::FullScreen:
        return runFullScreen(application);
    case CommandLine::Mode::Preview:
        return runPreview(application, commandLine.hostWindow());
    case CommandLine::Mode::Settings:
        break;
    }
    return runSettings(application);
}

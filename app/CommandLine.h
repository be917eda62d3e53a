#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QStringList>

// What the screen-saver host asks for: "/s" full screen, "/p HANDLE" a preview
// inside the host's window, anything else the settings dialog.
class CommandLine
{
public:
    enum class Mode { FullScreen, Preview, Settings };

    // `arguments` as QCoreApplication::arguments() gives them, the program first.
    explicit CommandLine(const QStringList &arguments);

    Mode mode() const;
    // The preview's host window; 0, which names no window, when the handle is
    // missing or not a decimal 32-bit number.
    int hostWindow() const;

private:
    Mode selected;
    int host;
};

#endif // COMMANDLINE_H

/*
 * Turns the program's arguments into a mode and, for a preview, the host window number.
 */
#include "CommandLine.h"

namespace {

constexpr int modeArgument = 1;
constexpr int hostArgument = 2;

CommandLine::Mode modeOf(const QString &modeText)
{
    // The text arrives lower-cased, so /S and /P match too; a missing argument reads as empty and
    // selects the settings.
    if (modeText == QLatin1String("/s"))
        return CommandLine::Mode::FullScreen;
    if (modeText == QLatin1String("/p"))
        return CommandLine::Mode::Preview;
    return CommandLine::Mode::Settings;
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
    : selected(modeOf(arguments.value(modeArgument).toLower())),
      host(0)
{
    if (selected == Mode::Preview && arguments.size() > hostArgument)
        host = arguments.at(hostArgument).toInt(nullptr, 10);
}

CommandLine::Mode CommandLine::mode() const
{
    return selected;
}

int CommandLine::hostWindow() const
{
    return host;
}

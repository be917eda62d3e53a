// A stand-in for the screen-saver host: shows one window of the size given on the
// command line, prints its X window id and, when a line "destroy" arrives on its
// input, destroys that window while the process lives on until its input ends.
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWindow>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int width = arguments.value(1, QStringLiteral("200")).toInt();
    const int height = arguments.value(2, QStringLiteral("150")).toInt();

    QWindow host;
    host.resize(width, height);
    host.show();
    QTextStream(stdout) << host.winId() << Qt::endl;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream commands(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        const QString line = commands.readLine();
        if (line.isNull())
            QCoreApplication::quit();
        else if (line == QLatin1String("destroy"))
            host.destroy();
    });
    return application.exec();
}

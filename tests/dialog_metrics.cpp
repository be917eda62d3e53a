// Builds the settings dialog and prints what its size came out as, so that a test
// can compare it at several logical DPIs (QT_FONT_DPI, read once at start-up).
#include "Aerolume3F.h"
#include "QtBalloons.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Aerolume3F dialog(nullptr);
    const auto *preview = dialog.findChild<QtBalloons *>();
    const auto *previewBox = qobject_cast<const QGroupBox *>(preview->parentWidget());
    QStringList fonts;
    for (const QLabel *label : preview->findChildren<QLabel *>())
        fonts << QString::number(label->font().pixelSize());
    QTextStream(stdout) << "dpi " << dialog.logicalDpiX() << ' ' << dialog.logicalDpiY() << '\n'
                        << "width " << dialog.minimumWidth() << ' ' << dialog.maximumWidth() << '\n'
                        << "height " << dialog.minimumHeight() << ' ' << dialog.maximumHeight() << '\n'
                        << "box " << previewBox->minimumHeight() << ' ' << previewBox->maximumHeight() << '\n'
                        << "fonts " << fonts.join(QLatin1Char(' ')) << '\n';
    return 0;
}

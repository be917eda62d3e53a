/*
 * Keeps a field of balloons sharing one picture and the widget's canvas, their count read from and
 * written to an INI file beside the executable. Each frame clears the canvas and lets every
 * balloon draw and rise; a resize rescales the canvas, then restarts every balloon against the new
 * size.
 */
#include "QtBalloons.h"

#include "QtBalloon.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace {

const QString settingsFileName = QStringLiteral("/Ruvovarur.ini");
const QString balloonKey = QStringLiteral("Balloon");
const QString balloonPicturePath = QStringLiteral(":/Images/Aerolume.png");

} // namespace

QtBalloons::QtBalloons(QWidget *parent)
    : QtWidget(parent),
      settingsPath(QCoreApplication::applicationDirPath() + settingsFileName),
      balloonImage(new QImage(balloonPicturePath))
{
    loadSettings();
}

QtBalloons::~QtBalloons()
{
    // The balloons point at the picture and the canvas, so they go first.
    deleteBalloons();
    delete balloonImage;
}

int QtBalloons::balloonCount() const
{
    return static_cast<int>(balloons.size());
}

void QtBalloons::setBalloonCount(const int &count)
{
    deleteBalloons();
    // Values past the ends are clamped: -3 gives no balloons, 5000 gives 1000. The new slots start
    // null and are filled below.
    balloons.resize(static_cast<size_t>(std::clamp(count, 0, maximumBalloonCount)));
    for (QtBalloon *&entry : balloons) {
        entry = new QtBalloon(canvas, balloonImage);
        entry->reset();
    }
}

void QtBalloons::saveSettings()
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(balloonKey, QVariant(balloonCount()));
}

const QtBalloon *QtBalloons::balloon(const int &index) const
{
    return balloons.at(static_cast<size_t>(index));
}

void QtBalloons::loadSettings()
{
    if (!QFile::exists(settingsPath)) {
        setBalloonCount(defaultBalloonCount);
        return;
    }
    const QSettings settings(settingsPath, QSettings::IniFormat);
    // A file without the key, or with a non-numeric value, reads as 0 and leaves the field empty.
    setBalloonCount(settings.value(balloonKey, QVariant()).toInt());
}

void QtBalloons::deleteBalloons()
{
    for (QtBalloon *entry : balloons)
        delete entry;
    balloons.clear();
}

void QtBalloons::resizeEvent(QResizeEvent *event)
{
    // The base rescales the canvas first; reset reads its width and height, so this order matters.
    QtWidget::resizeEvent(event);
    for (QtBalloon *entry : balloons)
        entry->reset();
}

void QtBalloons::animate()
{
    canvas->fill(Qt::black);
    // An empty widget has a null canvas, with nothing to draw the balloons into.
    if (!canvas->isNull()) {
        for (QtBalloon *entry : balloons)
            entry->step();
    }
    emit drawEvent(canvas);
}

#ifndef QTBALLOONS_H
#define QTBALLOONS_H

#include "QtWidget.h"

#include <QString>

#include <vector>

class QtBalloon;

// A field of balloons rising over black; the balloon count lives in the settings
// file beside the executable.
class QtBalloons : public QtWidget
{
    Q_OBJECT

public:
    static constexpr int defaultBalloonCount = 25;
    // Far above what the settings dialog offers; keeps a hand-edited count from
    // exhausting memory and the time every rebirth of the whole field takes.
    static constexpr int maximumBalloonCount = 1000;

    explicit QtBalloons(QWidget *parent);
    ~QtBalloons() override;

    int balloonCount() const;
    // Replaces every balloon, also when the count stays the same. Negative counts
    // give no balloons, counts above maximumBalloonCount give that many.
    void setBalloonCount(const int &count);
    void saveSettings();

    const QtBalloon *balloon(const int &index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void animate() override;

private:
    void loadSettings();
    void deleteBalloons();

    QString settingsPath;
    QImage *balloonImage;
    std::vector<QtBalloon *> balloons;
};

#endif // QTBALLOONS_H

#ifndef AEROLUME2F_H
#define AEROLUME2F_H

#include "QtBalloons.h"

// The live miniature inside the host's preview window; it ends when the host
// takes its window away.
class Aerolume2F : public QtBalloons
{
    Q_OBJECT

public:
    Aerolume2F(int *hostWindow, QWidget *parent);
    ~Aerolume2F() override;

    // False when the handle named no window: the form then has nothing to draw
    // into and must not be shown, or it would stand alone on the desktop.
    bool isEmbedded() const;

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

private:
    bool embedded;
};

#endif // AEROLUME2F_H

#ifndef AEROLUME1F_H
#define AEROLUME1F_H

#include "QtBalloons.h"

#include <cstdint>

// The screen saver on one screen: any key, any mouse button or continued mouse
// movement over any of the screens ends the whole program.
class Aerolume1F : public QtBalloons
{
    Q_OBJECT

public:
    explicit Aerolume1F(QWidget *parent);
    ~Aerolume1F() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // A hand resting on the mouse jitters it a little; only continued movement ends.
    static constexpr std::uint8_t ignoredMoves = 11;
    // Shared by the forms of all screens and never reset.
    static std::uint8_t moveCount;
};

#endif // AEROLUME1F_H

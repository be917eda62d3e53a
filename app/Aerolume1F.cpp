/*
 * A full-screen form that flags the system screen saver as running while it lives, and quits the
 * application on any key, click or sustained mouse movement.
 */
#include "Aerolume1F.h"

#include "Platform.h"

#include <QCoreApplication>

std::uint8_t Aerolume1F::moveCount = 0;

Aerolume1F::Aerolume1F(QWidget *parent)
    : QtBalloons(parent)
{
    Platform::setScreenSaverRunning(true);
}

Aerolume1F::~Aerolume1F()
{
    Platform::setScreenSaverRunning(false);
}

void Aerolume1F::mousePressEvent(QMouseEvent *)
{
    close();
}

void Aerolume1F::mouseMoveEvent(QMouseEvent *)
{
    const std::uint8_t movesBefore = moveCount++;
    // The first 11 moves pass; the twelfth closes.
    if (movesBefore >= ignoredMoves)
        close();
}

void Aerolume1F::keyPressEvent(QKeyEvent *)
{
    close();
}

void Aerolume1F::closeEvent(QCloseEvent *)
{
    QCoreApplication::quit();
}

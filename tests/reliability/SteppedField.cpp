/*
 * Records each balloon's y, runs one animate() call, and counts the balloons whose y grew.
 */
#include "SteppedField.h"

#include "QtBalloon.h"

#include <vector>

SteppedField::SteppedField() : QtBalloons(nullptr) {}

int SteppedField::stepCountingRebirths()
{
    std::vector<int> before;
    for (int i = 0; i < balloonCount(); ++i)
        before.push_back(balloon(i)->position().y());
    animate();
    int reborn = 0;
    for (int i = 0; i < balloonCount(); ++i)
        reborn += balloon(i)->position().y() > before[static_cast<size_t>(i)];
    return reborn;
}

#ifndef STEPPEDFIELD_H
#define STEPPEDFIELD_H

#include "QtBalloons.h"

// A top-level balloon field whose frame step a test calls itself, without waiting
// for the timer.
class SteppedField : public QtBalloons
{
public:
    SteppedField();

    // Runs one frame step and counts the balloons it gave a rebirth: a rebirth is the
    // only way a balloon moves down.
    int stepCountingRebirths();
};

#endif // STEPPEDFIELD_H

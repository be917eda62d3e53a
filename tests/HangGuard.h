#ifndef HANGGUARD_H
#define HANGGUARD_H

// How long a test waits for something that must happen before it calls the program
// hung. It is never a target: the build sets it far beyond what a quiet two-core
// machine takes, so that it holds with every core busy.
constexpr int hangGuardMs()
{
    return AEROLUME_HANG_GUARD_S * 1000;
}

#endif // HANGGUARD_H

#ifndef CHECKS_H
#define CHECKS_H

#include <cstdio>

// One line per check, and a closing "N passed, N failed" that the test runner reads.
class Checks
{
public:
    bool check(bool ok, const char *what)
    {
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", what);
        ++(ok ? passed_ : failed_);
        return ok;
    }

    int finish() const
    {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        std::fflush(stdout);
        return failed_ == 0 ? 0 : 1;
    }

private:
    int passed_ = 0;
    int failed_ = 0;
};

#endif // CHECKS_H

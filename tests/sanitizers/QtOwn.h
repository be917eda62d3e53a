#ifndef QTOWN_H
#define QTOWN_H

#include <dlfcn.h>

// Qt's own definition of a function that this build interposes, looked up past the
// interposer itself.
template <typename Function>
Function qtOwn(const char *mangledName)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, mangledName));
}

#endif // QTOWN_H

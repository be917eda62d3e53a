// A QThread's end reaches QThread::wait() under a QMutex of a Qt built without the
// thread sanitizer, and Qt detaches its threads, so nothing the sanitizer sees orders
// a finished thread before the caller of wait(). Whoever then deletes the thread
// object, as QtTest does with its watchdog after every run, is reported as racing the
// thread's last steps. Threads started from outside Qt Core, such as that watchdog,
// pass through here, and exactly that edge is marked: the thread releases once its
// run() has returned, wait() acquires once it has seen the thread finish.
#include <QThread>

#include "QtOwn.h"

#include <sanitizer/tsan_interface.h>

void QThread::start(Priority priority)
{
    using Start = void (*)(QThread *, Priority);
    static const Start qtStart = qtOwn<Start>("_ZN7QThread5startENS_8PriorityE");
    // finished is emitted on the thread itself, after run() has returned.
    connect(this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    qtStart(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    using Wait = bool (*)(QThread *, QDeadlineTimer);
    static const Wait qtWait = qtOwn<Wait>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = qtWait(this, deadline);
    if (finished)
        __tsan_acquire(this);
    return finished;
}

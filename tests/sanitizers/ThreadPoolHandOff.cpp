// Qt's thread pool hands a task to a worker, and reports it finished, under a QMutex
// of a Qt built without the thread sanitizer, so the sanitizer never sees those two
// edges and reports the task's own fields as races. The project's calls into the
// pool pass through here (this file is linked only into thread-sanitizer builds of
// the threaded tests) and mark exactly those edges; everything the task does in
// between is still checked.
#include <QRunnable>
#include <QThreadPool>

#include "QtOwn.h"

#include <sanitizer/tsan_interface.h>

namespace {

class HandedOverTask : public QRunnable
{
public:
    HandedOverTask(QRunnable *task, QThreadPool *pool) : task(task), pool(pool)
    {
        setAutoDelete(true);
    }

    void run() override
    {
        __tsan_acquire(this);
        task->run();
        const bool ownedByPool = task->autoDelete();
        if (ownedByPool)
            delete task;
        __tsan_release(pool);
    }

private:
    QRunnable *task;
    QThreadPool *pool;
};

} // namespace

void QThreadPool::start(QRunnable *runnable, int priority)
{
    using Start = void (*)(QThreadPool *, QRunnable *, int);
    static const Start qtStart = qtOwn<Start>("_ZN11QThreadPool5startEP9QRunnablei");
    auto *handedOver = new HandedOverTask(runnable, this);
    __tsan_release(handedOver);
    qtStart(this, handedOver, priority);
}

bool QThreadPool::waitForDone(int msecs)
{
    using WaitForDone = bool (*)(QThreadPool *, int);
    static const WaitForDone qtWaitForDone = qtOwn<WaitForDone>("_ZN11QThreadPool11waitForDoneEi");
    const bool done = qtWaitForDone(this, msecs);
    __tsan_acquire(this);
    return done;
}

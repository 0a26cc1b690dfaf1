#ifndef KESTRANE_APP_PLATFORM_CHILDREAPER_H
#define KESTRANE_APP_PLATFORM_CHILDREAPER_H

#include <QObject>

#include <sys/types.h>

#include <vector>

class QSocketNotifier;
class QTimer;

// Takes over children that were killed but have not ended yet, such as one held in
// uninterruptible I/O on a hung file system, and reaps each from the application's event loop
// once it ends: nobody waits for them, and none stays a zombie. Lives as long as the
// application, so a child outlives the object that started it.
class ChildReaper : public QObject {
public:
    // Takes the child and its pidfd (-1 where the kernel has none; closed here). From any
    // thread; without an application there is no loop to reap from, and the system takes the
    // child when the program ends.
    static void adopt(pid_t pid, int pidFd);

private:
    struct Child {
        pid_t pid;
        int pidFd;
        QSocketNotifier* notifier;
    };

    explicit ChildReaper(QObject* parent);
    ~ChildReaper() override;
    static ChildReaper* instance();

    void take(pid_t pid, int pidFd);
    // Reaps every child that has ended; the rest stay.
    void reapEnded();
    void drop(Child& child);

    std::vector<Child> children;
    // Where there is no pidfd to watch.
    QTimer* poll;
};

#endif

#ifndef KESTRANE_TESTS_PTYPEER_H
#define KESTRANE_TESTS_PTYPEER_H

#include "scriptedpeer.h"

#include <QString>

class QSocketNotifier;

// A scripted module on the master side of a pseudo-terminal; the link opens slavePath().
// The peer keeps its own slave descriptor open so the master never reads EIO between opens.
class PtyPeer : public ScriptedPeer {
    Q_OBJECT
public:
    explicit PtyPeer(QObject* parent = nullptr);
    ~PtyPeer() override;

    bool isOpen() const { return masterFd >= 0; }
    QString slavePath() const { return path; }

protected:
    void writeBytes(const QByteArray& bytes) override;
    // A pseudo-terminal cannot be hung up from the master side; closing is not scripted here.
    void closeConnection() override {}

private:
    void readMaster();

    int masterFd = -1;
    int slaveFd = -1;
    QString path;
    QSocketNotifier* notifier = nullptr;
};

#endif

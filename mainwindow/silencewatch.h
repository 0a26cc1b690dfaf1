#ifndef KESTRANE_MAINWINDOW_SILENCEWATCH_H
#define KESTRANE_MAINWINDOW_SILENCEWATCH_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// How long the module has said nothing while the window keeps asking it: a sign for the user
// long before the answer deadline counts the link lost. It changes no deadline.
class SilenceWatch : public QObject {
    Q_OBJECT
public:
    explicit SilenceWatch(QObject* parent = nullptr);

    // A shorter pause is an ordinary one between answers.
    static constexpr int noticeAfterS = 3;

    // On: counted from now, if not counting already. Off: nothing more is said.
    void watch(bool on);
    // The module sent something.
    void heard();

signals:
    // Every second from noticeAfterS on; 0 once the module is heard again.
    void silentFor(int seconds);

private:
    QTimer tick;
    QElapsedTimer sinceHeard;
    bool told = false;
};

#endif

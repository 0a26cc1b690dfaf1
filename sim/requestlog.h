#ifndef KESTRANE_SIM_REQUESTLOG_H
#define KESTRANE_SIM_REQUESTLOG_H

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>

namespace sim {

enum class Channel { Tcp, Serial, Tftp };

// One exchange as the module saw it: a request and what was answered, or a frame the module
// sent by itself (empty request, text "push ...").
struct LogEntry {
    qint64 ms = 0;
    Channel channel = Channel::Tcp;
    QString text;   // the BORV line or serial text; "0x10000000" and parameters for frames
    quint32 id = 0; // TAMREK id of the request or pushed frame
    QByteArray request;
    QByteArray answer;
    QString note;
};

// One write the module made on a channel, on the simulator's clock: when it went out, not when
// a reader got round to it.
struct WriteEntry {
    qint64 ms = 0;
    Channel channel = Channel::Tcp;
    QByteArray bytes;
};

// What the simulator thread records and callers on other threads read.
class RequestLog {
public:
    void append(const LogEntry& entry);
    QList<LogEntry> entries() const;
    // Waits for an entry that satisfies the predicate, handling the caller's events meanwhile.
    bool waitFor(const std::function<bool(const LogEntry&)>& predicate, int timeoutMs);

    void addViolation(const QString& text);
    QStringList violations() const;

    void setLastSor(const QByteArray& sor);
    QByteArray lastSor() const;
    void addUpload(const QByteArray& bytes);
    QList<QByteArray> uploads() const;
    void countAck();
    int ackCount() const;
    // TAMREK: frames sent that the program has not acknowledged yet.
    void setAwaitingAck(int frames);
    int awaitingAck() const;
    void addWrite(const WriteEntry& write);
    QList<WriteEntry> writes() const;

private:
    mutable QMutex mutex;
    QWaitCondition changed;
    QList<LogEntry> log;
    QStringList broken;
    QByteArray sor;
    QList<QByteArray> uploaded;
    int acks = 0;
    int awaiting = 0;
    QList<WriteEntry> written;
};

} // namespace sim

Q_DECLARE_METATYPE(sim::LogEntry)

#endif

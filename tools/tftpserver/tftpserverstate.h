#ifndef KESTRANE_TOOLS_TFTPSERVER_TFTPSERVERSTATE_H
#define KESTRANE_TOOLS_TFTPSERVER_TFTPSERVERSTATE_H

#include "tools/tftpserver/tftpfaults.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

// What the server thread and the test thread share: the files, the faults and the counters.
class TftpServerState {
public:
    // Says whether an upload under this name may be stored; called on the server's thread.
    using WriteFilter = std::function<bool(const QString& name)>;
    // The faults of one request, by the file it names (empty for a malformed request); called
    // on the server's thread once per request.
    using RequestFaults = std::function<TftpFaults(const QString& name)>;
    // Told of each upload once it is stored, before its last ACK goes; called on the server's
    // thread.
    using StoredHook = std::function<void(const QString& name)>;

    void setFaults(const TftpFaults& faults);
    TftpFaults faults() const;
    // Without a hook every request gets faults().
    void setRequestFaults(RequestFaults hook);
    TftpFaults faultsFor(const QString& name) const;

    void setFile(const QString& name, const QByteArray& bytes);
    bool hasFile(const QString& name) const;
    QByteArray file(const QString& name) const;

    // Uploads under names the filter refuses get ERROR 2; without a filter every name is taken.
    void setWriteFilter(WriteFilter filter);
    bool acceptsWrite(const QString& name) const;

    void setStoredHook(StoredHook hook);
    // Stores an upload and tells the hook.
    void storeUpload(const QString& name, const QByteArray& bytes);

    TftpServerCounters counters() const;
    void count(const std::function<void(TftpServerCounters&)>& change);

private:
    // A hook taken under the lock, to be called without it.
    template <typename Hook> Hook copied(const Hook& hook) const {
        QMutexLocker lock(&mutex);
        return hook;
    }

    mutable QMutex mutex;
    TftpFaults faultSet;
    QHash<QString, QByteArray> files;
    WriteFilter writeFilter;
    RequestFaults requestFaults;
    StoredHook storedHook;
    TftpServerCounters counterSet;
};

#endif

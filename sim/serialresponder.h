#ifndef KESTRANE_SIM_SERIALRESPONDER_H
#define KESTRANE_SIM_SERIALRESPONDER_H

#include "sim/reply.h"

#include <QByteArray>

namespace sim {

class ModuleState;
struct FaultRule;

// The module's side of the TAMREK serial text commands: one burst in, one text out.
class SerialResponder {
public:
    explicit SerialResponder(ModuleState& state, quint16 listeningPort);

    Reply answer(const QByteArray& burst, const FaultRule* rule);
    // The command word of a burst, for fault matching and the log.
    static QByteArray wordOf(const QByteArray& burst);

private:
    QByteArray ifconfig(const QList<QByteArray>& parts);
    QByteArray vlanid(const QList<QByteArray>& parts);
    QByteArray wavelengthList() const;

    ModuleState& state;
    const quint16 listeningPort;
};

} // namespace sim

#endif

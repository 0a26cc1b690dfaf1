#ifndef KESTRANE_SIM_FAULTBOOK_H
#define KESTRANE_SIM_FAULTBOOK_H

#include "sim/faultrule.h"
#include "sim/outbox.h"

#include <QList>
#include <QVector>

namespace sim {

// The scenario's fault rules with their match counts, and how a matched rule changes the
// writes of an answer.
class FaultBook {
public:
    explicit FaultBook(const QList<FaultRule>& rules);

    // The first rule that matches this word or id and whose turn it is; counts every match.
    // Timed rules and TFTP names (words with a dot) never match here.
    const FaultRule* match(const QByteArray& word, quint32 id);
    // The rules on this TFTP name whose turn it is; counts every match.
    QList<FaultRule> matchTftp(const QString& name);
    const QList<FaultRule>& all() const { return rules; }

    // The outbox items for these writes, starting at `atMs`. Content faults (error codes,
    // lengths, capacities) are the responders' business and already in the writes.
    static QList<Outbox::Item> shape(const QList<QByteArray>& writes, qint64 atMs,
                                     const FaultRule* rule);

    static constexpr int RepeatAfterMs = 400;

private:
    QList<FaultRule> rules;
    QVector<int> seen;
};

} // namespace sim

#endif

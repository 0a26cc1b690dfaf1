#ifndef KESTRANE_SIM_BORVRESPONDER_H
#define KESTRANE_SIM_BORVRESPONDER_H

#include "sim/reply.h"

#include <QByteArray>
#include <QList>

namespace sim {

class ModuleState;
struct BorvWord;
struct FaultRule;

// The module's side of one BORV request line (CR LF already taken off): reads the form,
// changes the module state and makes the answer. No transport, no timing.
class BorvResponder {
public:
    BorvResponder(ModuleState& state, quint16 listeningPort);

    // `rule` is the fault that matched this request, or null.
    Reply answer(const QByteArray& line, qint64 now, const FaultRule* rule);

    using Args = QList<QByteArray>;

private:
    struct Computed;
    static const Computed* findComputed(const QByteArray& word);

    QByteArray query(const QByteArray& word, const Args& args, qint64 now, Reply& reply,
                     const FaultRule* rule);
    int set(const QByteArray& word, const Args& args, qint64 now, Reply& reply);
    int storeFields(const BorvWord& row, const Args& args, Reply& reply);

    // Computed queries: the answer without line end, or an "ANS" code as a number.
    QByteArray queryStp(const Args& args, qint64 now, int& code);
    QByteArray querySmpinf(const Args& args, qint64 now, int& code);
    QByteArray queryAve(const Args& args, qint64 now, int& code);
    QByteArray queryDate2(const Args& args, qint64 now, int& code);
    QByteArray queryNet(const Args& args, qint64 now, int& code);
    QByteArray queryMinf(const Args& args, qint64 now, int& code);
    QByteArray queryAut(const Args& args, qint64 now, int& code);
    QByteArray queryEvn2(const Args& args, qint64 now, int& code);
    QByteArray querySplice(const Args& args, qint64 now, int& code);
    QByteArray queryReflct(const Args& args, qint64 now, int& code);
    QByteArray queryLos2(const Args& args, qint64 now, int& code);
    QByteArray queryTlos(const Args& args, qint64 now, int& code);
    QByteArray queryStatus(const Args& args, qint64 now, int& code);
    QByteArray queryWav(const Args& args, qint64 now, int& code);
    QByteArray queryErr(const Args& args, qint64 now, int& code);
    QByteArray queryLd(const Args& args, qint64 now, int& code);

    // Settings with more to them than storing fields.
    int setLd(const Args& args, qint64 now, Reply& reply);
    int setAla(const Args& args, qint64 now, Reply& reply);
    int setDate2(const Args& args, qint64 now, Reply& reply);
    int setNet(const Args& args, qint64 now, Reply& reply);

    QByteArray getFile(const FaultRule* rule);
    QByteArray traceData(qint64 now, const FaultRule* rule);
    QByteArray lossBetween(const char* word, const Args& args, int& code) const;
    double measureDurationMs() const;
    bool waveReady(qint64 now) const;

    ModuleState& state;
    const quint16 listeningPort;
};

} // namespace sim

#endif

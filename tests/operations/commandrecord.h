#ifndef KESTRANE_TESTS_OPERATIONS_COMMANDRECORD_H
#define KESTRANE_TESTS_OPERATIONS_COMMANDRECORD_H

#include "link/command.h"

#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QMetaType>

// A queued command as a test compares it: which queue held it, its five words and its bytes.
struct CommandRecord {
    char queue = 'B'; // 'B' BORV, 'T' TAMREK
    quint32 code = 0;
    quint32 timeout = 0;
    quint32 interval = 0;
    quint32 query = 0;
    quint32 mode = 0;
    QByteArray frame;

    static CommandRecord of(char queue, const Command& command) {
        return {queue,         command.code, command.timeout, command.interval,
                command.query, command.mode, command.frame};
    }
    bool operator==(const CommandRecord& other) const {
        return queue == other.queue && code == other.code && timeout == other.timeout &&
               interval == other.interval && query == other.query && mode == other.mode &&
               frame == other.frame;
    }
};

inline QDebug operator<<(QDebug debug, const CommandRecord& c) {
    QDebugStateSaver saver(debug);
    debug.nospace() << c.queue << "(code 0x" << Qt::hex << c.code << Qt::dec << ", timeout "
                    << c.timeout << ", interval " << c.interval << ", query " << c.query
                    << ", mode " << c.mode << ", " << c.frame.toHex(' ') << ")";
    return debug;
}

// What QCOMPARE prints for a mismatch.
inline char* toString(const CommandRecord& c) {
    QString text;
    QDebug(&text) << c;
    return qstrdup(qPrintable(text));
}

using CommandRecords = QList<CommandRecord>;
Q_DECLARE_METATYPE(CommandRecords)

// The bytes of a TAMREK frame as the program sends it: name field, length, reserved bytes, id,
// parameter count, parameters and the closing zero word, little-endian.
QByteArray sentFrame(const QByteArray& modelName, quint32 id, const QByteArray& params = {});
QByteArray littleWords(std::initializer_list<quint32> words);
quint32 floatBits(float value);

#endif

#ifndef KESTRANE_TESTS_SIM_PROGRAMSIDE_H
#define KESTRANE_TESTS_SIM_PROGRAMSIDE_H

#include "link/command.h"
#include "link/protocol.h"
#include "link/tcpclient.h"
#include "link/uartport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// The program's side of the simulator tests: the project's protocol object with both families,
// its TCP or serial link, and one command in flight at a time, timed and framed the way the
// scheduler does it. Nothing here writes or reads a byte of the wire format itself.
class ProgramSide : public QObject {
    Q_OBJECT
public:
    // One piece of an answer and what the family's parser made of it.
    struct Piece {
        QByteArray bytes;
        ProtocolBase::ParseResult result = ProtocolBase::Unkonwn;
    };
    // One answer as the link emitted it, on this side's clock.
    struct Answer {
        qint64 ms = 0;
        QByteArray bytes;
    };

    // Family 0, 1 or 2; family 2 also sets the module kind the program gives it.
    explicit ProgramSide(int family);
    ~ProgramSide() override;

    bool connectTcp(quint16 port);
    bool openSerial(const QString& path);
    bool tcpConnected() const;
    // Waits until the module has closed the TCP connection.
    bool waitForClose(int timeoutMs);

    protocol& proto() { return *protocolObject; }
    BORV_Protocol& borv() { return protocolObject->borv(); }
    TAMREK_Protocol& tamrek() { return protocolObject->tamrek(); }

    // Queues the command, takes it as the scheduler would and writes its packed frame on the
    // link the command belongs to, with its answer time-out, idle gap and no-answer flag.
    // False when the protocol object refused the command or it had nothing to send.
    bool send(const Command& command);
    // The next answer the link emits ("time out" included), or an empty one after `waitMs`.
    Answer nextAnswer(int waitMs);
    // Cuts an answer as the scheduler does and parses every piece in order.
    QList<Piece> parse(const QByteArray& answer);
    // send, nextAnswer and parse in one: the answer to a command that expects one, waited for
    // answerWaitMs().
    QList<Piece> ask(const Command& command);
    // How long the answer to the command just sent may take: its time-out and idle gap, with
    // room for a slow machine.
    int answerWaitMs() const;
    // The result of an exchange whose answer is one piece; Unkonwn otherwise.
    ProtocolBase::ParseResult askOne(const Command& command);
    // True when the answer came and every piece of it parsed to ResultOK. A module's answer and
    // the frame it sends next may reach a starved link within one idle gap; the scheduler reads
    // both, and so does this.
    bool askAllOk(const Command& command);

    qint64 now() const { return clock.elapsed(); }
    // For exchanges that are not about the time-out: the link waits at least this long for an
    // answer, so a loaded machine does not turn a prompt answer into a time-out. 0, the
    // default, keeps each command's own time-out.
    void setAnswerTimeoutFloor(int ms) { answerTimeoutFloor = ms; }
    static constexpr int roomyTimeoutMs = 3000;

private:
    int linkTimeout() const;

    void take(const QByteArray& bytes);

    std::unique_ptr<protocol> protocolObject;
    std::unique_ptr<tcpClient> tcp;
    std::unique_ptr<uartPort> uart;
    QList<Answer> answers;
    QElapsedTimer clock;
    bool borvOverSerial = false;
    int answerTimeoutFloor = 0;
};

// Commands as the program's operations fill them: the code, time-out, idle gap or command
// type, query flag, mode and frame.
Command makeCommand(quint32 code, const QByteArray& frame, quint32 query = 0, quint32 mode = 1,
                    quint32 timeout = 0, quint32 interval = 0);
// TAMREK frames travel with command type 1, serial texts with 0.
Command frameCommand(quint32 id, const QByteArray& frame, quint32 mode, quint32 timeout = 0);
Command serialCommand(quint32 key, const QByteArray& text, quint32 query, quint32 mode = 1);

#endif

#ifndef KESTRANE_LINK_PROTOCOL_H
#define KESTRANE_LINK_PROTOCOL_H

#include "link/command.h"
#include "link/protocolbase.h"
#include "link/which.h"
#include "protocols/borv/borv_protocol.h"
#include "protocols/tamrek/tamrek_protocol.h"

#include <QByteArray>
#include <QList>
#include <QQueue>
#include <QString>

// The one way to the module's protocols: both families, the family number that picks one, the
// link kind and a command queue per family. Holds the families' megabyte buffers, so it is only
// ever made on the heap.
class protocol : public ProtocolBase {
    Q_OBJECT
public:
    protocol();
    ~protocol() override;

    int family() const { return familyNumber; }
    // Also sets the pending family: the switch it stood for has happened.
    void setFamily(int number);
    int pendingFamily() const { return pending; }
    void setPendingFamily(int number) { pending = number; }
    int linkKind() const { return kind; }
    void setLinkKind(int linkKind) { kind = linkKind; }
    // The same numbers by name; the int forms above are the edge callers and settings use.
    Family activeFamily() const { return which::family(familyNumber); }
    Family pendingFamilyName() const { return which::family(pending); }
    void setFamily(Family name) { setFamily(which::number(name)); }
    LinkKind openLinks() const { return which::linkKind(kind); }
    void setLinkKind(LinkKind name) { kind = which::number(name); }
    // The link kind carries TAMREK frames (TCP/IP alone or with UART).
    bool carriesFrames() const;

    void enqueueBorv(Command command);
    // False when the command does not fit the open links; it is then dropped.
    bool enqueueTamrek(Command command);
    void enqueueHeartbeat();
    void enqueueUserCommand();
    void clearQueues();
    // Records waiting in the active family's queue.
    int queuedCount() const;

    // Makes the next queued record the family's current command and returns its frame; empty
    // bytes when nothing is queued.
    QByteArray takeNext();
    // 0 serial, 1 TCP, 4 whatever the link kind names (`Route`).
    int linkFor() const;
    Route route() const { return which::route(linkFor()); }
    int answerTimeout() const;
    int idleGap() const;
    // The largest answer the current command can get, in bytes; AnswerBound::none when its
    // family's table gives no bound.
    qint64 answerBound() const;
    // What reads the size the current command's answer declares in its head, or none.
    AnswerSizer answerSizer() const;
    bool isNoAnswer() const;
    bool isHeartbeat() const;
    // The current command is a heartbeat or a status or temperature poll, read beside the
    // command it polls for.
    bool currentIsPoll() const;
    bool restartsHeartbeat() const;
    bool lastAckOk() const;
    QByteArray resultPayload();
    QByteArray displayText(QByteArray frame) const;
    // The frames glued within one idle gap, in order; anything else stays whole.
    QList<QByteArray> splitAnswer(const QByteArray& answer) const;

    int lastErrorCode() override;
    QString errorText() override;
    ParseResult parseAnswer(QByteArray answer) override;
    int checkUserCommand(QByteArray line) override;
    QByteArray packFrame(QByteArray bytes) override;
    bool answersCommand() const override;
    void resumeCommand() override;

    BORV_Protocol& borv() { return borvFamily; }
    const BORV_Protocol& borv() const { return borvFamily; }
    TAMREK_Protocol& tamrek() { return tamrekFamily; }
    const TAMREK_Protocol& tamrek() const { return tamrekFamily; }

signals:
    void Enqueue();

private:
    bool isBorv() const { return activeFamily() == Family::Borv; }
    bool isTamrek() const { return which::isTamrek(activeFamily()); }
    // The family object for the family number, or none for numbers no family answers to.
    ProtocolBase* active();
    const ProtocolBase* active() const;
    const Command* current() const;

    int familyNumber = 0;
    int pending = 0;
    int kind = 1;
    BORV_Protocol borvFamily;
    TAMREK_Protocol tamrekFamily;
    QQueue<Command> borvQueue;
    QQueue<Command> tamrekQueue;
};

#endif
